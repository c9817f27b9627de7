#pragma once
// The real file extensions a resource may carry and the type extension each
// one loads as (".png" -> ".imge"), in the engine's order.

#include <cstddef>
#include <span>
#include <string_view>

struct ResourceExtensionRow {
  const char* extension;
  const char* type;
};

std::span<const ResourceExtensionRow> ResourceExtensionRows();
// The type extension of a lower-cased real extension ("": not a resource extension).
std::string_view TypeExtensionFor(std::string_view extension);
