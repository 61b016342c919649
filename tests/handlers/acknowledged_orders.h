#pragma once
// Sessions posting purchase orders while the disk goes wrong under the
// server, and what a restart must then hold: every order the server
// acknowledged, whole, the stock agreeing with the orders stored, and no
// number or identity handed out twice.
#include "tests/handlers/record_fixture.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class AcknowledgedOrders : public RecordFixture {
protected:
    struct Acknowledged {
        std::int32_t oid;
        std::string number;
        std::int32_t branch;
        std::vector<PItem> lines;
    };

    // Adds the products the orders are for, with rows in both branches.
    void addProducts(std::initializer_list<const char *> names);
    // Posts orders of one to three lines to random branches while `going`,
    // keeping each one acknowledged, until the session ends (the server
    // lost its disk and closed it without an answer).
    void postOrders(int session, const std::atomic<bool> &going);
    std::size_t acknowledgedCount();
    // Looks at the database (opened again, with no session left): intact,
    // every acknowledged order there with its lines, numbers unique and in
    // order, every product's stock what its stored orders brought it, and
    // the counters past every acknowledged number and identity.
    void expectEveryAcknowledgedOrderWhole();

    std::vector<std::int32_t> products;
    std::mutex ackGuard;
    std::vector<Acknowledged> acknowledged;
};

// The first column of the first row of `sql` (with `key` bound to ?1 when
// not 0), or -1 when it has no row.
std::int64_t queryInt(zelboDatabase &db, const char *sql, std::int64_t key = 0);
