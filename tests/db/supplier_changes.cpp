/*
 * Helpers that the durability tests share. They add suppliers in an exclusive transaction, either
 * directly or through runChange. After a run, expectEveryAnswered reopens the database, checks its
 * integrity, counts the suppliers and confirms that each oid reported as answered can still be
 * read. A forked child writes the oids it answers into a pipe, and the parent reads them with
 * readAnswers or readAllAnswers before it waits for the child.
 */
#include "tests/db/supplier_changes.h"

#include "common/db/db_exception.h"
#include "common/db/sql_statement.h"
#include "common/records/record_access.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>

// Commits at once, so the returned oid is already durable by the time it returns.
std::int32_t addSupplier(zelboDatabase &db, const std::string &name) {
    db.beginExclusive();
    Supplier supplier;
    supplier.name = name;
    const std::int32_t oid = insertRecord(db, supplier);
    db.commit();
    return oid;
}

// The transaction body is handed to runChange with no commit of its own; oid stays 0 if the body
// never reaches the insert.
std::int32_t addSupplierAsRequest(zelboDatabase &db, const std::string &name) {
    std::int32_t oid = 0;
    db.runChange([&] {
        db.beginExclusive();
        Supplier supplier;
        supplier.name = name;
        oid = insertRecord(db, supplier);
    });
    return oid;
}

// A change that throws dbException counts as unanswered and gives 0, an oid that insert never
// returns.
std::int32_t answeredSupplier(zelboDatabase &db, const std::string &name) {
    try {
        return addSupplierAsRequest(db, name);
    } catch (const dbException &) {
        return 0;
    }
}

bool readSupplier(zelboDatabase &db, std::int32_t oid) {
    db.beginRead();
    Supplier supplier;
    const bool found = loadRecord(db, oid, supplier);
    db.commit();
    return found;
}

// Returns -1 if the database does not open, and otherwise the supplier count; a lost oid fails the
// test but the count is still returned.
std::int64_t expectEveryAnswered(const std::vector<std::int32_t> &answered) {
    zelboDatabase db;
    EXPECT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    if (!db.isOpen()) return -1;
    EXPECT_FALSE(db.diskFailed());
    std::int64_t suppliers = 0;
    {
        SqlStatement integrity(db, "PRAGMA integrity_check");
        EXPECT_TRUE(integrity.step());
        EXPECT_EQ(integrity.columnText(0), "ok");
        SqlStatement count(db, "SELECT count(*) FROM Supplier");
        EXPECT_TRUE(count.step());
        suppliers = count.columnInt64(0);
    }
    for (std::int32_t oid : answered) EXPECT_TRUE(readSupplier(db, oid)) << "answered supplier " << oid << " is lost";
    db.close();
    return suppliers;
}

// The child keeps only the write end and runs changes, which does not return; _exit(1) ends it
// anyway without running the parent's exit handlers. The parent keeps only the read end, so its
// reads see end of file once the child is gone.
AnsweringChild startAnsweringChild(void (*changes)(int answers)) {
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("no child process");
    if (child == 0) {
        ::close(ends[0]);
        changes(ends[1]);  // never returns
        _exit(1);
    }
    ::close(ends[1]);
    return {child, ends[0]};
}

// Reads whole oids until count is reached or a read returns less than an oid's size, so a partial
// oid at the end is dropped.
void readAnswers(int answers, std::vector<std::int32_t> &answered, std::size_t count) {
    std::int32_t oid = 0;
    while (answered.size() < count && ::read(answers, &oid, sizeof oid) == sizeof oid) answered.push_back(oid);
}

// Drains the pipe before closing it, then reaps the child and returns its raw wait status.
int readAllAnswers(const AnsweringChild &child, std::vector<std::int32_t> &answered) {
    readAnswers(child.answers, answered);
    ::close(child.answers);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    return status;
}
