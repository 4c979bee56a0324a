#pragma once

#include <string_view>

class GameConfig;
namespace mox {
class MoxASObject;
}

// Builds one row of a table from its value node; null for a null node.
using ConfigRowGenerator = GameConfig* (*)(mox::MoxASObject* node);

// The generator of a table's rows; null for a name that is not one of the tables.
ConfigRowGenerator configRowGenerator(std::string_view tableName);
