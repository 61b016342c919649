#pragma once
// Login (request code 1): binds an employee to the session.
//
// Body: int32 protocol version, int32 computer identity, id text, password
// text. Reply: int32 -3 alone for another protocol version (no lock taken);
// int32 -2 alone when refused; else the employee's oid, the Employee wire
// form with an empty password text, and the company name text. A known id
// that is refused leaves "<date and time> 登入失敗: <id> IP: <address>" in
// the server log. The session always goes on.
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleLogin(WWWconnection &connection, zelboDatabase &database);
