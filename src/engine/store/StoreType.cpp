/*
 * Names and checks raw tags at their full 64-bit width, so 257 is not cut down to 1 and mistaken
 * for Int.
 */
#include "engine/store/StoreType.h"

namespace sn {

std::string_view StoreTypeName(std::int64_t tag) {
    switch (tag) {
        case int(StoreType::Int):
            return "int";
        case int(StoreType::Float):
            return "float";
        case int(StoreType::String):
            return "string";
        case int(StoreType::Bool):
            return "bool";
        case int(StoreType::FloatArray):
            return "float array";
        case int(StoreType::BoolArray):
            return "bool array";
        case int(StoreType::IntArray):
            return "int array";
        case int(StoreType::IntList):
            return "int list";
        default:
            return "unknown";
    }
}

bool IsStoreType(std::int64_t tag) {
    // Relies on the numbers running from 1 to 8 without a gap; a type added after IntList must
    // become the new upper bound.
    return tag >= int(StoreType::Int) && tag <= int(StoreType::IntList);
}

}  // namespace sn
