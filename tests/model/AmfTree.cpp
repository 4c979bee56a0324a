/*
 * Builds decoded value trees by hand, so that table tests can feed rows to the parsers without
 * encoded bytes. Leaves carry one value; arrays and objects hold their nodes as children, in the
 * order given.
 */
#include "tests/model/AmfTree.h"

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace amftree {

// A node that is never given a value stands for null.
mox::MoxASObject* null() {
    return mox::MoxASObject::create();
}

mox::MoxASObject* boolean(bool value) {
    mox::MoxASObject* node = mox::MoxASObject::create();
    node->setValue<bool>(value);
    return node;
}

mox::MoxASObject* integer(int value) {
    return mox::MoxASObject::objectWithInt(value);
}

mox::MoxASObject* number(double value) {
    mox::MoxASObject* node = mox::MoxASObject::create();
    node->setValue<double>(value);
    return node;
}

mox::MoxASObject* text(const std::string& value) {
    return mox::MoxASObject::objectWithString(value.c_str());
}

mox::MoxASObject* array(const std::vector<mox::MoxASObject*>& elements) {
    mox::MoxASObject* node = mox::MoxASObject::objectArrayWithCapacity(elements.size());
    for (mox::MoxASObject* element : elements)
        node->getChildren()->addObject(element);
    return node;
}

mox::MoxASObject* object(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members,
                         std::string_view className) {
    mox::MoxASObject* node = className.empty() ? mox::MoxASObject::objectWithoutClassName(members.size())
                                               : mox::MoxASObject::objectWithClassname(className, members.size());
    // The name is written on the member node itself, not kept in the parent. A node put into two
    // objects would therefore carry the last name in both, so build a new one for each place.
    for (const auto& [name, member] : members) {
        member->setMemberName(name);
        node->getChildren()->addObject(member);
    }
    return node;
}

}  // namespace amftree
