/*
 * Finds photos by file name and turns one into a data URI. find_photos lists a folder, lets
 * photo_number decide which names count and keeps one path per record number, without opening the
 * files. photo_data_uri later reads a single file whole, takes its type from the leading bytes and
 * encodes it with append_base64.
 */
#include "html/photos.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "values/ascii.h"

namespace html {

namespace {

// Only a is folded, so lower must be given in small letters already.
bool same_letters(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (values::to_lower(a[i]) != lower[i]) return false;
    }
    return true;
}

const char* image_type(std::string_view b) {
    if (b.size() >= 3 && b.substr(0, 3) == "\xFF\xD8\xFF") return "image/jpeg";
    if (b.size() >= 8 && b.substr(0, 8) == "\x89PNG\r\n\x1A\n") return "image/png";
    // Bytes 4 to 7 of a RIFF file hold its size, which varies, so they are not compared.
    if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "image/webp";
    return nullptr;
}

}  // namespace

std::optional<std::int64_t> photo_number(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // A dot at 0 means no digits at all, as in .jpg. Leading zeros count towards the 18, and the
    // largest result, eighteen nines, is below the int64 limit, so the sum below cannot overflow.
    if (dot == std::string_view::npos || dot == 0 || dot > 18) return std::nullopt;  // 18 digits fit
    const std::string_view ext = name.substr(dot + 1);
    if (!same_letters(ext, "jpg") && !same_letters(ext, "jpeg") && !same_letters(ext, "png") &&
        !same_letters(ext, "webp"))
        return std::nullopt;
    std::int64_t n = 0;
    // Digits only: 00042 gives 42, while 42.old.jpg fails, because the last dot was taken and the
    // part before it still contains one.
    for (char c : name.substr(0, dot)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n == 0) return std::nullopt;
    return n;
}

bool find_photos(const std::string& dir, PhotoFolder& found, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A directory is listed in no particular order, so the names are sorted here first; which of
    // two photos wins then does not vary from run to run.
    std::map<std::string, std::int64_t> by_name;
    fs::directory_iterator it(dir, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (auto n = photo_number(name)) {
            // A separate error code, so that trouble with one entry does not end the loop as if
            // the folder had failed.
            std::error_code file_ec;
            if (it->is_directory(file_ec)) continue;
            by_name.emplace(name, *n);
        }
    }
    // Catches a folder that would not open as well as a listing that broke off; found has not been
    // touched yet in either case.
    if (ec) {
        reason = ec.message();
        return false;
    }
    for (const auto& [name, n] : by_name) {
        // emplace keeps the path already there. With 00042.jpg and 42.jpg, the first sorts lower
        // and is used, and the second gives the warning.
        auto [at, added] = found.paths.emplace(n, (fs::path(dir) / name).string());
        if (!added)
            found.warnings.push_back(name + " is a second photo for record " + std::to_string(n) + "; " +
                                     fs::path(at->second).filename().string() + " is used");
    }
    return true;
}

bool photo_data_uri(const std::string& path, std::string& uri, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = std::strerror(errno);
        return false;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        reason = "it cannot be read";
        return false;
    }
    // An empty or very short file matches no signature and is refused below, before uri is
    // changed.
    const char* type = image_type(bytes);
    if (!type) {
        reason = "it is not a JPEG, PNG or WebP image";
        return false;
    }
    uri = "data:";
    uri += type;
    uri += ";base64,";
    append_base64(uri, bytes);
    return true;
}

void append_base64(std::string& out, std::string_view bytes) {
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(out.size() + (bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Through unsigned char, or a byte from 0x80 up could be sign-extended and its extra bits
    // would spoil the neighbouring bytes in v.
    auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int s = 18; s >= 0; s -= 6) out.push_back(ALPHABET[(v >> s) & 63]);
    }
    // One or two bytes left over are placed at the top of the 24 bits and padded to four
    // characters: the single byte M (0x4D) gives TQ==, and the two bytes Ma give TWE=.
    if (const std::size_t rest = bytes.size() - i) {
        const std::uint32_t v = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0);
        out.push_back(ALPHABET[(v >> 18) & 63]);
        out.push_back(ALPHABET[(v >> 12) & 63]);
        out.push_back(rest == 2 ? ALPHABET[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
}

}  // namespace html
