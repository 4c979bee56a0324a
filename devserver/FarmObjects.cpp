#include "devserver/FarmObjects.h"

#include <cstdlib>
#include <initializer_list>

#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

constexpr int kBuyStar = 10004;
constexpr int kRepair = 10009;
constexpr int kFinishOrder = 60001;
constexpr int kCancelOrder = 60002;
constexpr int kOpenBox = 60007;
constexpr int kCancelBox = 60009;

// The leading decimal of the argument (its first field); 0 when it has none.
int firstField(const std::string& args) {
    return std::atoi(args.c_str());
}

bool listsObject(const mox::MoxASObject* record, std::initializer_list<const char*> lists, int id) {
    for (const char* name : lists) {
        mox::MoxASObject* list = record ? record->valueForKey(name) : nullptr;
        for (std::size_t i = 0; list && i < list->getChildCount(); ++i) {
            mox::MoxASObject* object = list->getChildAt(i);
            mox::MoxASObject* gid = object ? object->valueForKey("gid") : nullptr;
            if (gid && gid->getIntValue() == id)
                return true;
        }
    }
    return false;
}

bool knownObject(const mox::MoxASObject* record, std::initializer_list<const char*> lists, int id) {
    if (id < 1)
        return false;
    mox::MoxASObject* made = record ? record->valueForKey("curOid") : nullptr;
    return (made && id > made->getIntValue()) || listsObject(record, lists, id);
}

}  // namespace

bool FarmObjects::namesUnknownObject(int type, const std::string& args, const mox::MoxASObject* record) {
    switch (type) {
        case kBuyStar:
        case kRepair:
            return !knownObject(record, {"buildList"}, firstField(args));
        case kFinishOrder:
        case kCancelOrder:
            return !knownObject(record, {"sysOrderList", "sysNpcOrderList"}, firstField(args));
        case kOpenBox:
        case kCancelBox: {
            const int box = firstField(args);
            return box != 1 && box != 2;
        }
        default:
            return false;
    }
}

}  // namespace devserver
