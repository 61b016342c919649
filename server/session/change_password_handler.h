#pragma once
// ChangePassword (request code 3): the logged-in employee sets a new password
// for their own record. Body: old password text, new password text. Reply:
// int32 -1 when the old password verified and the new one is stored (as a
// hash), int32 -2 otherwise (not logged in, wrong old password, empty new
// password, employee gone); a new password longer than a Login can carry is
// -2 followed by the text "密碼最多32個字.".
#include "common/protocol/www_connection.h"

class zelboDatabase;

int handleChangePassword(WWWconnection &connection, zelboDatabase &database);
