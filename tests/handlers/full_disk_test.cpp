// A disk that fills up for real under the server: a small file system of
// its own (a size-limited tmpfs, or an ext4 image on a loop device, whose
// syncs take real time; only root may mount them), several sessions
// posting purchase orders until it is full. The server stops whole and says
// so once; after a restart on a larger disk every order it acknowledged is
// there, whole, and nothing is handed out twice. Several sizes, so that the
// disk fills at different moments of a change; among them ext4 of 1 KiB
// blocks that fills as the log passes 4062 frames, where the log's shared
// index grows: the blocks of the new part of the index must all be there
// before SQLite stores into it, or that store on the full disk kills the
// server with SIGBUS.
#include "server/core/server_globals.h"
#include "server/session/server_events.h"
#include "tests/fault_vfs/index_growth.h"
#include "tests/handlers/acknowledged_orders.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

struct Disk {
    const char *fileSystem;  // "tmpfs" or "ext4"
    int kibibytes;
    int blockBytes = 0;  // ext4's blocks; 0 for what mkfs.ext4 picks
    const char *features = nullptr;  // mkfs.ext4's -O, or nothing
};

constexpr int MiB = 1024;

std::string sizeText(const Disk &disk) {
    if (disk.kibibytes % MiB == 0) return std::to_string(disk.kibibytes / MiB) + "MiB";
    return std::to_string(disk.kibibytes) + "KiB";
}

void PrintTo(const Disk &disk, std::ostream *out) {
    *out << disk.fileSystem << " of " << sizeText(disk);
    if (disk.blockBytes != 0) *out << " in blocks of " << disk.blockBytes << " bytes";
    if (disk.features) *out << ", features " << disk.features;
}

std::filesystem::path temporaryFolder(const char *name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    return pattern;
}

std::string tmpfsOptions(int kibibytes) { return "size=" + std::to_string(kibibytes) + "k"; }

class FullDisk : public AcknowledgedOrders, public ::testing::WithParamInterface<Disk> {
protected:
    void SetUp() override {
        mountPoint_ = temporaryFolder("quillo-disk");
        if (const std::string failure = mountSmallDisk(GetParam()); !failure.empty()) {
            std::filesystem::remove(mountPoint_);
            GTEST_SKIP() << "no small " << GetParam().fileSystem << " disk can be mounted here (" << failure
                         << "): the full disk is only tested where the tests run as root";
        }
        // The test server makes its working folder on the small disk.
        const char *temporary = std::getenv("TMPDIR");
        const std::optional<std::string> previous = temporary ? std::optional<std::string>(temporary) : std::nullopt;
        ::setenv("TMPDIR", mountPoint_.c_str(), 1);
        AcknowledgedOrders::SetUp();
        if (previous) ::setenv("TMPDIR", previous->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }
    void TearDown() override {
        AcknowledgedOrders::TearDown();
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove(mountPoint_, ignored);
        if (!image_.empty()) std::filesystem::remove(image_, ignored);
    }

    // Mounts the disk on `mountPoint_`; why it could not, or nothing.
    std::string mountSmallDisk(const Disk &disk) {
        if (std::string(disk.fileSystem) == "tmpfs") {
            if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, tmpfsOptions(disk.kibibytes).c_str()) != 0)
                return std::strerror(errno);
        } else {
            image_ = mountPoint_.string() + ".img";
            std::ofstream(image_).close();
            std::filesystem::resize_file(image_, static_cast<std::uintmax_t>(disk.kibibytes) << 10);
            std::string options = disk.blockBytes != 0 ? "-b " + std::to_string(disk.blockBytes) + " " : "";
            if (disk.features) options += "-O " + std::string(disk.features) + " ";
            if (std::system(("mkfs.ext4 -q -F " + options + image_ + " >/dev/null 2>&1").c_str()) != 0)
                return "mkfs.ext4 failed";
            if (std::system(("mount -o loop " + image_ + " " + mountPoint_.string() + " >/dev/null 2>&1").c_str()) != 0)
                return "mount -o loop failed";
        }
        mounted_ = true;
        return {};
    }

    // With the database closed: its working folder goes to a roomy disk
    // mounted in the small one's place (through a roomy folder elsewhere).
    void moveToALargerDisk() {
        const std::filesystem::path folder = server->folder();
        const std::filesystem::path roomy = temporaryFolder("quillo-roomy");
        std::filesystem::copy(folder, roomy, std::filesystem::copy_options::recursive);
        std::filesystem::current_path(roomy);
        ASSERT_EQ(::umount2(mountPoint_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        ASSERT_EQ(::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, tmpfsOptions(256 * MiB).c_str()), 0)
            << std::strerror(errno);
        std::filesystem::create_directory(folder);
        std::filesystem::copy(roomy, folder, std::filesystem::copy_options::recursive);
        std::filesystem::current_path(folder);
        std::filesystem::remove_all(roomy);
    }

    // Fills the small disk with a file of its own, then frees the last
    // `blocks` of that file's blocks again: what is left for the server.
    void leaveFreeBlocks(off_t blocks) {
        const std::string ballast = (mountPoint_ / "ballast").string();
        const int file = ::open(ballast.c_str(), O_WRONLY | O_CREAT, 0600);
        if (file < 0) throw std::runtime_error("cannot create the ballast file");
        struct statvfs disk {};
        ::fstatvfs(file, &disk);
        const auto block = static_cast<off_t>(disk.f_frsize);
        off_t size = 0;
        for (off_t chunk = static_cast<off_t>(disk.f_bfree) * block; chunk >= block;) {
            if (::posix_fallocate(file, size, chunk) != 0) chunk /= 2;  // what fits may be in, though
            struct stat allocated {};
            ::fstat(file, &allocated);
            size = allocated.st_size;
        }
        if (::ftruncate(file, size - blocks * block) != 0) throw std::runtime_error("cannot shorten the ballast");
        ::syncfs(file);
        ::close(file);
    }

    std::filesystem::path mountPoint_;
    std::string image_;
    bool mounted_ = false;
};

TEST_P(FullDisk, EveryAcknowledgedOrderSurvivesARestartOnALargerDisk) {
    addProducts({"鉛筆", "橡皮", "尺", "膠水"});
    const std::atomic<bool> going{true};  // until the server ends each session
    std::vector<std::thread> sessions;
    for (int session = 0; session < 4; ++session)
        sessions.emplace_back([&, session] { postOrders(session, going); });
    for (auto &session : sessions) session.join();
    EXPECT_GT(acknowledgedCount(), 0u);
    const auto lines = server->logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(diskFailedMessage)), 1);
    EXPECT_ANY_THROW(server->login());  // nothing is answered after the failure

    server->reopenAfter([&] { moveToALargerDisk(); });
    expectEveryAcknowledgedOrderWhole();
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullDisk,
                         ::testing::Values(Disk{"tmpfs", 3 * MiB}, Disk{"tmpfs", 8 * MiB}, Disk{"ext4", 8 * MiB},
                                           Disk{"ext4", 12 * MiB}, Disk{"ext4", 20 * MiB},
                                           // full about when the log passes 4062 frames
                                           Disk{"ext4", 19328, 1024}),
                         [](const ::testing::TestParamInfo<Disk> &info) {
                             const Disk &disk = info.param;
                             return std::string(disk.fileSystem) + "Of" + sizeText(disk) +
                                    (disk.blockBytes != 0 ? "In" + std::to_string(disk.blockBytes) + "ByteBlocks" : "");
                         });

// The disk fills at a known moment: all but 16 blocks of 1 KiB are taken
// just before the order whose frames make the log's shared index grow by
// 32 KiB. That leaves room for the default growth's one byte at the end of
// each new page of 4 KiB, not for the rest of those pages.
class FullAsTheIndexGrows : public FullDisk {};

TEST_P(FullAsTheIndexGrows, TheServerStopsWithItsMessageAndARestartKeepsEveryAcknowledgedOrder) {
    addProducts({"鉛筆", "橡皮"});
    std::atomic<bool> going{true};
    std::thread earlier([&] { postOrders(0, going); });
    while (acknowledgedCount() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    going = false;
    earlier.join();
    const std::size_t answeredBefore = acknowledgedCount();
    auto client = server->login();  // while the disk has room
    fillLogBelowIndexGrowth(serverDatabase, 4061);
    ASSERT_LE(logFrames(), 4062) << "the index grew before the disk was full";
    leaveFreeBlocks(16);

    bool answered = true;
    try {
        answered = insertPO(*client, purchase(north, {{1.0f, 2, products[0]}})).status >= 0;
    } catch (const std::exception &) {
        answered = false;  // the session ended without an answer
    }
    EXPECT_FALSE(answered);
    const auto lines = server->logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(diskFailedMessage)), 1);
    EXPECT_ANY_THROW(server->login());
    EXPECT_EQ(acknowledgedCount(), answeredBefore);

    server->reopenAfter([&] { moveToALargerDisk(); });
    expectEveryAcknowledgedOrderWhole();
}

// Also without extents, as ext3 lays files out: such a file system cannot
// allocate blocks without writing them.
INSTANTIATE_TEST_SUITE_P(Ext4, FullAsTheIndexGrows,
                         ::testing::Values(Disk{"ext4", 32 * MiB, 1024},
                                           Disk{"ext4", 32 * MiB, 1024, "^extent,^flex_bg,^64bit,^metadata_csum"}),
                         [](const ::testing::TestParamInfo<Disk> &info) {
                             return std::string("Of1KiBBlocks") + (info.param.features ? "WithoutExtents" : "");
                         });

}  // namespace
