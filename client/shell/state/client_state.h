#pragma once
// What every client window reads of the login: the employee and their rights,
// the company name for banners and printouts, the branches in the server's
// order, the server address and the working folder. The main window fills it
// at login; the settings window rebuilds the branches, and the employee window
// copies changes of the logged-in employee's own record.
#include "common/records/master_records.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class ProductListWindow;

struct ClientState {
    Employee currentEmployee;
    std::string employeeDisplayName;
    std::string companyName;
    std::string serverAddress;  // "<ip>:<port>"
    // Every branch combo is filled from these two lists, which stand in the
    // order of the List "Branch" reply, and maps its items back through
    // `branchOids`.
    std::vector<std::int32_t> branchOids;
    std::vector<std::string> branchNames;
    std::filesystem::path workingFolder;
    // The one product list window, made after login and freed when the main
    // window closes; null before (and when this program has none).
    ProductListWindow *productListForm = nullptr;
    // Logs the main window's connection in again without asking; true when
    // the server accepted. Set by the main window while it exists. A
    // document window uses it after a lost save, to find out whether the
    // server stored the document before it saves again.
    std::function<bool()> reconnect;
    // Sets the password `reconnect` logs in with; set by the main window
    // while it exists. A password change whose reply was lost may have gone
    // in: the new password is tried when the old one is refused.
    std::function<void(const std::string &)> loginPassword;
};

// The one state of this program.
ClientState &clientState();
