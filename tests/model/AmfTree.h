#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mox {
class MoxASObject;
}

// Small builders of decoded value trees for the table tests; every node is auto-released.
namespace amftree {

mox::MoxASObject* null();
mox::MoxASObject* boolean(bool value);
mox::MoxASObject* integer(int value);
mox::MoxASObject* number(double value);
mox::MoxASObject* text(const std::string& value);
mox::MoxASObject* array(const std::vector<mox::MoxASObject*>& elements);
// An object of the given class (anonymous when empty).
mox::MoxASObject* object(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members,
                         std::string_view className = {});

}  // namespace amftree
