// The fuzzed entry points as plain functions: each libFuzzer target calls one on every input, and
// the corpus replay test calls it on every file of tests/fuzz/corpus/<target>/, so a crash input
// found once keeps being checked by the normal test build.
//
// Each feeds the bytes to the program's public reading path (the content loader, the preference
// store's file, the stored player record) and returns false when a property that must hold for any
// input broke (a refused file without a message, a record that does not read back as written).
// Crashes and sanitizer reports are the other failures.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The bytes as a content file (template, data asset, scene or an asset kind of its own), read by
// a fresh library over the source tree's content folder.
bool ContentFile(const uint8_t* data, size_t size);
// The bytes as the preference store's file, opened by a store in a scratch folder.
bool PreferenceFile(const uint8_t* data, size_t size);
// The bytes as the stored text of the player record.
bool PlayerRecord(const uint8_t* data, size_t size);
// The bytes as the stored settings and the stored best run.
bool StoredSettings(const uint8_t* data, size_t size);

}  // namespace fuzz
