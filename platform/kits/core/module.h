#pragma once

namespace kits {

// The parts of kits that need a heavy library (zxing, Qt Multimedia with its audio stack,
// QtKeychain) are modules of their own, opened when first used, so that the app starts without
// them. Each module answers one table of entry points, its `Table`; module<Table>("name") opens
// libquellary_module_<name> once and answers its table, or null when it cannot be opened (the
// reason is logged). Safe on any thread.
[[nodiscard]] const void* moduleTable(const char* name);

template <typename Table> [[nodiscard]] const Table* module(const char* name) {
    return static_cast<const Table*>(moduleTable(name));
}

} // namespace kits

// What a module exports: a function answering its table.
#define QUELLARY_MODULE_TABLE(table)                                                                         \
    extern "C" __attribute__((visibility("default"))) const void* quellary_module_table() {                  \
        return &(table);                                                                                     \
    }
