-- The purchase-order tables of the shop the load benchmark generates, on
-- PostgreSQL: 5 branches, 10,000 products, a stock row per product and
-- branch, with the indexes the server keeps on the same tables.
CREATE TABLE branch (oid integer PRIMARY KEY, name text, po text, poid integer);
CREATE TABLE supplier (oid integer PRIMARY KEY, name text);
CREATE TABLE product (oid integer PRIMARY KEY, name text, quantity integer, averagecost double precision,
                      purchasecost real);
CREATE TABLE branch_info (product integer, position integer, branch integer, bound integer, quantity integer,
                          PRIMARY KEY (product, branch));
CREATE TABLE po (oid integer PRIMARY KEY, id integer, transdate integer, supplier integer, branch integer,
                 employee integer, remark text, cancel integer, paydate integer, remark2 text);
CREATE INDEX po_transdate ON po (transdate);
CREATE INDEX po_branch_transdate ON po (branch, transdate);
CREATE INDEX po_supplier ON po (supplier);
CREATE INDEX po_branch_id ON po (branch, id);
CREATE TABLE p_item (po integer, position integer, price real, quantity integer, product integer,
                     PRIMARY KEY (po, position));
CREATE INDEX p_item_product ON p_item (product);
CREATE SEQUENCE oids START 100000;
INSERT INTO supplier VALUES (1, 'supplier');
INSERT INTO branch SELECT b, 'branch ' || b, 'P', 1 FROM generate_series(1, 5) b;
INSERT INTO product SELECT p, 'product ' || p, 0, 0, 0 FROM generate_series(1, 10000) p;
INSERT INTO branch_info SELECT p, b - 1, b, 0, 0 FROM generate_series(1, 10000) p, generate_series(1, 5) b;
VACUUM ANALYZE;
