#pragma once
// What a list shows when it opens a stored document or record: the text of
// every message box, and whether the window itself opened (looked at with
// `look`, then closed). It answers the first few modal windows in the order
// they open, so a window that opens after messages is caught, never waited on.
//
//     OpeningWatch watch("入貨單");
//     list.updateActionExecute();
//     EXPECT_FALSE(watch.opened);
#include "tests/support/modal_script.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class OpeningWatch {
public:
    // `windowTitle` begins the caption of the window watched for ("入貨單").
    explicit OpeningWatch(const QString &windowTitle, std::function<void(QWidget *)> look = {});

    QStringList messages;
    bool opened = false;

private:
    std::vector<std::unique_ptr<ModalScript>> scripts_;
};
