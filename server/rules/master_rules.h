#pragma once
// The rules the server asks before it stores a new master record, stores a
// changed one or removes one. Each returns true to go on and false to refuse;
// a rule that refuses has changed nothing. Handlers call them inside the
// request's exclusive transaction.
//
//   checkInsert: the record unpacked from an Insert request, before it is
//     stored; may give an empty `id` the next code.
//   checkUpdate: the stored record with the request unpacked over it (new
//     values, own `oid`), before it is stored.
//   checkDelete: the stored record before it is removed. A product's branch
//     rows are child rows and go with it when it is removed.
//
// What the rules do not check is allowed: codes may repeat, names of
// products, suppliers, customers and employees may repeat.
#include "common/records/master_records.h"
#include "common/records/settings_records.h"

class zelboDatabase;

// Its category must exist; a non-empty barcode belongs to no other product;
// an empty code is numbered from 1001. Deleting is refused while a purchase,
// sales or transfer line or a stock adjustment refers to it.
bool checkInsert(zelboDatabase &db, Product &product);
bool checkUpdate(zelboDatabase &db, const Product &product);
bool checkDelete(zelboDatabase &db, const Product &product);

// The name belongs to no other category of the table; an empty code is
// numbered from 101. Deleting is refused while a product (customer) uses it.
bool checkInsert(zelboDatabase &db, ProductCategory &category);
bool checkUpdate(zelboDatabase &db, const ProductCategory &category);
bool checkDelete(zelboDatabase &db, const ProductCategory &category);
bool checkInsert(zelboDatabase &db, CustomerCategory &category);
bool checkUpdate(zelboDatabase &db, const CustomerCategory &category);
bool checkDelete(zelboDatabase &db, const CustomerCategory &category);

// The name belongs to no other branch; an empty code is numbered from 101.
// Deleting is refused while any product has a row for the branch or an
// employee has it as home branch.
bool checkInsert(zelboDatabase &db, Branch &branch);
bool checkUpdate(zelboDatabase &db, const Branch &branch);
bool checkDelete(zelboDatabase &db, const Branch &branch);

// Never refused; an empty code is numbered from 1001. Deleting is refused
// while a purchase order names the supplier.
bool checkInsert(zelboDatabase &db, Supplier &supplier);
bool checkUpdate(zelboDatabase &db, const Supplier &supplier);
bool checkDelete(zelboDatabase &db, const Supplier &supplier);

// Its category must exist; an empty code is numbered from 1001. Deleting is
// refused while a sales order names the customer.
bool checkInsert(zelboDatabase &db, Customer &customer);
bool checkUpdate(zelboDatabase &db, const Customer &customer);
bool checkDelete(zelboDatabase &db, const Customer &customer);

// The login id belongs to no other employee (no numbering); the home branch
// exists (0, every branch, needs none). Deleting is
// refused while a product, purchase order, transfer or sales order names the
// employee.
bool checkInsert(zelboDatabase &db, Employee &employee);
bool checkUpdate(zelboDatabase &db, const Employee &employee);
bool checkDelete(zelboDatabase &db, const Employee &employee);

// Staff messages and the label settings are never refused.
bool checkInsert(zelboDatabase &db, EmpMsg &message);
bool checkUpdate(zelboDatabase &db, const EmpMsg &message);
bool checkDelete(zelboDatabase &db, const EmpMsg &message);
bool checkUpdate(zelboDatabase &db, const BarcodeSetup &setup);
