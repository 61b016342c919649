#pragma once
// The company name that ends every Login reply: the clients show it in their
// banner and print it as the first title line. An operator setting, empty
// until set. Both calls run inside the caller's transaction; setting needs a
// writing one.
#include <string>

class zelboDatabase;

std::string companyName(zelboDatabase &database);
void setCompanyName(zelboDatabase &database, const std::string &name);
