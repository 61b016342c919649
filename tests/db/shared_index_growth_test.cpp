// The log's shared index grows through the descriptor the process already
// holds for it, found among the process's own: a server that has used up its
// descriptors (a crowd of connections at its limit) must still grow it, as it
// did when the growth needed no descriptor at all, not stop the database as
// if the disk had failed.
#include "common/db/shared_index_blocks.h"
#include "common/db/zelbo_database.h"
#include "tests/db/supplier_changes.h"
#include "tests/db/temp_folder.h"
#include "tests/fault_vfs/index_growth.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// Takes every descriptor the process has left (its limit lowered a little
// above what it uses), and gives them back.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int spare = ::open("/dev/null", O_RDONLY);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(spare + 32);
        ::close(spare);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int descriptor; (descriptor = ::open("/dev/null", O_RDONLY)) >= 0;) taken_.push_back(descriptor);
        error_ = errno;
    }
    ~DescriptorsUsedUp() {
        for (const int descriptor : taken_) ::close(descriptor);
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsUsedUp(const DescriptorsUsedUp &) = delete;
    DescriptorsUsedUp &operator=(const DescriptorsUsedUp &) = delete;

    int error() const { return error_; }

private:
    rlimit saved_{};
    std::vector<int> taken_;
    int error_ = 0;
};

using SharedIndexGrowth = TempFolderTest;

TEST_F(SharedIndexGrowth, GrowsWhileEveryDescriptorIsInUse) {
    zelboDatabase db;
    ASSERT_TRUE(db.open("QuilloNet")) << db.openErrorText();
    const std::int32_t before = addSupplier(db, "before");
    fillLogBelowIndexGrowth(db, 4061);
    const std::int64_t indexBefore = sharedIndexLength("QuilloNet.qdb-shm");
    std::int32_t grown = 0;
    {
        const DescriptorsUsedUp usedUp;
        ASSERT_EQ(usedUp.error(), EMFILE);
        grown = answeredSupplier(db, "as the index grows");
    }
    EXPECT_GT(sharedIndexLength("QuilloNet.qdb-shm"), indexBefore) << "the change made the index grow";
    EXPECT_GT(grown, 0) << "the change was answered";
    EXPECT_FALSE(db.diskFailed());
    EXPECT_GT(answeredSupplier(db, "after"), 0);
    db.close();
    expectEveryAnswered({before, grown});
}

}  // namespace
