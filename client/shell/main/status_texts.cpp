/*
 * Builds the main window's caption and status texts: the caption carries the protocol version, and
 * the others fill a name or count into fixed formats.
 */
#include "client/shell/main/status_texts.h"

#include "common/protocol/protocol_codes.h"

QString mainCaption() { return QString("Zelbo倉存管理系統 (客戶端 2016 V.%1)").arg(protocolVersion); }

QString loggedOutStatus() { return "登入員工:"; }

QString employeeStatus(const std::string &employeeName, const std::string &branchName) {
    return QString("員工: %1   倉庫: %2").arg(QString::fromStdString(employeeName), QString::fromStdString(branchName));
}

QString newMessagesNotice(std::int32_t count) { return QString("你有 %1 個新信息.").arg(count); }
