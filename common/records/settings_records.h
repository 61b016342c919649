/*
 * Declares the server, backup and barcode label settings records, each with member defaults that a
 * fresh record starts from. Each record is tied to its table through a RecordTable specialization
 * that gives the table name and a tuple of Column entries, each pairing a stored column name with
 * the member it reads and writes. The defaulted operator== compares member by member, so two
 * records are equal only when every field matches. defaultBarcodeSetup supplies the sheet that is
 * stored when no barcode record exists yet.
 */
#pragma once
// The single-record settings tables of the server, the backups and the
// barcode label sheet.
#include "common/core/date_time.h"
#include "common/records/record_table.h"

#include <cstdint>
#include <string>
#include <vector>

// The server's connection settings. A record built without loading holds these defaults: port
// 8001, started automatically, 25 rows per List page and 6 workers.
struct ServerSetup {
    std::int32_t port = 8001;
    bool autoStart = true;
    std::int32_t maxCount = 25;  // rows per List page
    std::int32_t maxClient = 6;  // workers and pooled connections

    bool operator==(const ServerSetup &) const = default;
};

// Schedule and destinations of the automatic backups; the defaults keep daily backups on and 7
// archives in rotation.
struct BackupRecord {
    dbDateTime lastBackupDate = unsetDate;  // time of day = backup time
    bool everytime = false;                 // back up when the server closes
    bool everyday = true;
    std::int8_t lastBackup = 0;   // next archive number
    std::int8_t totalBackup = 7;  // archives kept in rotation
    std::string path;
    std::string path2;
    bool backupPath = false;
    bool backupPath2 = false;
    bool everyhour = false;
    std::int8_t hour = 1;
    bool isEveryTime = false;  // last automatic backup was made at closing

    bool operator==(const BackupRecord &) const = default;
};

// Layout of the barcode label sheet: the barcode and its font; up to three text strings, each with
// its own horizontal and vertical position, colour and font bytes; the page with its margins; and
// the grid of cells the labels fill.
struct BarcodeSetup {
    std::string barcode;
    std::int32_t barcodeColor = 0;
    std::vector<std::int8_t> barcodeFont;  // label font bytes (label_font.h)
    std::int16_t height = 0;               // bar height, mm
    std::int8_t code = 0;                  // symbology index of the label designer
    bool display = false;
    double horizontal = 0;
    double vertical = 0;
    double string1H = 0;
    double string1V = 0;
    std::int32_t string1Color = 0;
    std::vector<std::int8_t> string1Font;
    double string2H = 0;
    double string2V = 0;
    std::int32_t string2Color = 0;
    std::vector<std::int8_t> string2Font;
    double string3H = 0;
    double string3V = 0;
    std::int32_t string3Color = 0;
    std::vector<std::int8_t> string3Font;
    std::int8_t pageSize = 0;  // paper index; 8 = custom pageWidth x pageHeight
    double pageHeight = 0;
    double pageWidth = 0;
    std::int16_t pageNo = 0;
    double top = 0;
    double left = 0;
    double right = 0;
    double bottom = 0;
    double cellHeight = 0;
    double cellWidth = 0;
    std::int16_t col = 0;
    std::int16_t row = 0;
    bool printBarcode = false;
    bool printString = false;
    std::int8_t version = 0;
    std::int32_t oid = 0;

    bool operator==(const BarcodeSetup &) const = default;
};

// The record the server stores when none exists: an A4 sheet of 3 x 10
// labels of 63.33 x 26.70 mm.
BarcodeSetup defaultBarcodeSetup();

// ServerSetup's table: one Column per member, in the struct's declaration order.
template <>
struct RecordTable<ServerSetup> {
    static constexpr const char *name = "ServerSetup";
    // Each Column pairs the stored name with a pointer to the member, so the column's type follows
    // the member's type.
    static constexpr auto columns = std::tuple{
        Column{"port", &ServerSetup::port},
        Column{"autoStart", &ServerSetup::autoStart},
        Column{"maxCount", &ServerSetup::maxCount},
        Column{"maxClient", &ServerSetup::maxClient},
    };
};

// BackupRecord's table: all twelve members have a column, listed in declaration order from
// lastBackupDate to isEveryTime.
template <>
struct RecordTable<BackupRecord> {
    static constexpr const char *name = "BackupRecord";
    static constexpr auto columns = std::tuple{
        Column{"lastBackupDate", &BackupRecord::lastBackupDate},
        Column{"everytime", &BackupRecord::everytime},
        Column{"everyday", &BackupRecord::everyday},
        Column{"lastBackup", &BackupRecord::lastBackup},
        Column{"totalBackup", &BackupRecord::totalBackup},
        Column{"path", &BackupRecord::path},
        Column{"path2", &BackupRecord::path2},
        Column{"backupPath", &BackupRecord::backupPath},
        Column{"backupPath2", &BackupRecord::backupPath2},
        Column{"everyhour", &BackupRecord::everyhour},
        Column{"hour", &BackupRecord::hour},
        Column{"isEveryTime", &BackupRecord::isEveryTime},
    };
};

// BarcodeSetup's table: columns follow the struct's declaration order from barcode through
// version; the font byte vectors are stored as array columns like the other members.
template <>
struct RecordTable<BarcodeSetup> {
    static constexpr const char *name = "BarcodeSetup";
    static constexpr auto columns = std::tuple{
        Column{"barcode", &BarcodeSetup::barcode},
        Column{"barcodeColor", &BarcodeSetup::barcodeColor},
        Column{"barcodeFont", &BarcodeSetup::barcodeFont},
        Column{"height", &BarcodeSetup::height},
        Column{"code", &BarcodeSetup::code},
        Column{"display", &BarcodeSetup::display},
        Column{"horizontal", &BarcodeSetup::horizontal},
        Column{"vertical", &BarcodeSetup::vertical},
        Column{"string1H", &BarcodeSetup::string1H},
        Column{"string1V", &BarcodeSetup::string1V},
        Column{"string1Color", &BarcodeSetup::string1Color},
        Column{"string1Font", &BarcodeSetup::string1Font},
        Column{"string2H", &BarcodeSetup::string2H},
        Column{"string2V", &BarcodeSetup::string2V},
        Column{"string2Color", &BarcodeSetup::string2Color},
        Column{"string2Font", &BarcodeSetup::string2Font},
        Column{"string3H", &BarcodeSetup::string3H},
        Column{"string3V", &BarcodeSetup::string3V},
        Column{"string3Color", &BarcodeSetup::string3Color},
        Column{"string3Font", &BarcodeSetup::string3Font},
        Column{"pageSize", &BarcodeSetup::pageSize},
        Column{"pageHeight", &BarcodeSetup::pageHeight},
        Column{"pageWidth", &BarcodeSetup::pageWidth},
        Column{"pageNo", &BarcodeSetup::pageNo},
        Column{"top", &BarcodeSetup::top},
        Column{"left", &BarcodeSetup::left},
        Column{"right", &BarcodeSetup::right},
        Column{"bottom", &BarcodeSetup::bottom},
        Column{"cellHeight", &BarcodeSetup::cellHeight},
        Column{"cellWidth", &BarcodeSetup::cellWidth},
        Column{"col", &BarcodeSetup::col},
        Column{"row", &BarcodeSetup::row},
        Column{"printBarcode", &BarcodeSetup::printBarcode},
        Column{"printString", &BarcodeSetup::printString},
        Column{"version", &BarcodeSetup::version},
    };
};
