// The photos of the roster page: files in one folder named after a record
// number, embedded in the page as data URIs.
//
// A photo's name is the record number, with or without leading zeros, and
// one of the extensions .jpg, .jpeg, .png or .webp, in any case: 42.jpg,
// 00042.JPEG. Other files are left alone. A photo is embedded only when its
// bytes are what its extension says (JPEG, PNG or WebP signature); the
// type of the data URI follows the bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace html {

// The record number a file name stands for; nothing when it is no photo's name.
std::optional<std::int64_t> photo_number(std::string_view file_name);

struct PhotoFolder {
    std::map<std::int64_t, std::string> paths;  // record number -> path of its photo
    std::vector<std::string> warnings;          // a second photo for a record, skipped
};

// The photos of folder dir, the first name in byte order taken when two
// name the same record; false with the reason when dir cannot be read.
bool find_photos(const std::string& dir, PhotoFolder& found, std::string& reason);

// The photo at path as a data URI; false with the reason when it cannot be
// read or is not a JPEG, PNG or WebP image.
bool photo_data_uri(const std::string& path, std::string& uri, std::string& reason);

// Appends the base64 form (RFC 4648, padded) of bytes to out.
void append_base64(std::string& out, std::string_view bytes);

}  // namespace html
