#pragma once
// A backup or restore killed half-way (a power cut, a kill at shutdown)
// leaves its scratch files behind: a full-size snapshot beside the database
// and a partial archive beside each target. Nothing good is lost, but
// repeated kills would fill the disk, so the server clears them at start,
// before it serves or backs up anything, so no backup of it is running.
#include <filesystem>
#include <string>
#include <vector>

class zelboDatabase;

// True for the name of a scratch file of the database `databaseName`:
// "." + a name starting with it + ".tmp-" + six characters.
bool isLeftoverScratchName(const std::string &fileName, const std::string &databaseName);

// Removes the scratch files of the open database from its folder and from
// the automatic backups' folders; returns the files removed.
std::vector<std::filesystem::path> removeLeftoverBackupFiles(zelboDatabase &database);
