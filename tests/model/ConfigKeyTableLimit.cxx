// Compiled by the build's compile checks, not by test_model: a key table of KEY_COUNT keys, which
// compiles up to ConfigKeyTable::kMaxKeys and is refused by the compiler beyond it.

#include "model/ConfigKeyTable.h"

namespace {

struct WideRow : GameConfig {
    static constexpr const char* kStoredTableName = "WideRow";
    int value = 0;
};

#define KEY(n) {"key" #n, &WideRow::value},
#define KEYS8(n) KEY(n##0) KEY(n##1) KEY(n##2) KEY(n##3) KEY(n##4) KEY(n##5) KEY(n##6) KEY(n##7)

}  // namespace

void buildWideTable() {
    static const ConfigKeyTable<WideRow> keys = {
        KEYS8(1) KEYS8(2) KEYS8(3) KEYS8(4) KEYS8(5) KEYS8(6) KEYS8(7) KEYS8(8)
#if KEY_COUNT > 64
            KEY(900)
#endif
    };
    (void)keys;
}
