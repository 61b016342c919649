#pragma once
// The default VFS grows a database's shared index ("<database>-shm") by
// writing one byte at the end of each 4 KiB page, which gives the file only
// that page's last block where the file system's blocks are smaller (as
// mkfs.ext4 makes them on small disks). SQLite then stores into the rest
// of the mapped page, and when the disk has no block left for it the
// system answers that store with SIGBUS: the server dies without a word.
// So every block of the index is allocated before SQLite uses what it
// mapped, and a disk that has no room for them refuses the growth instead.
#include <cstdint>
#include <string>

// The length of the shared index at `indexPath`; 0 when there is none yet.
std::int64_t sharedIndexLength(const std::string &indexPath);

// Allocates the blocks of the first `bytes` of the shared index at
// `indexPath`, through the descriptor SQLite holds for it (closing another
// descriptor of that file would drop every lock the process holds on it):
// 0, or the system's error number. The index must be open in this process.
// Where the file system cannot allocate without writing, zeros are written
// only from `unusedFrom` on (the index's length before it grew): other
// threads may be storing into what comes before meanwhile.
int allocateSharedIndex(const std::string &indexPath, std::int64_t unusedFrom, std::int64_t bytes);

// The bytes the default VFS maps once region `region` of `regionSize` bytes
// is mapped: whole memory pages, from the index's beginning.
std::int64_t sharedIndexMappedBytes(int region, int regionSize);
