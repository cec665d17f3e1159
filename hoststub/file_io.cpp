// file_io.cpp -- whole files and settings values, for the programs that test or show the plug-in.
#include "hoststub/file_io.h"

#include <windows.h>

#include <cstdio>

// Moves whole files in binary mode, so that no newline is translated, and reads INI values through
// the profile API.
bool ReadWholeFile(const std::string& path, std::string& contents)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    contents.clear();
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) contents.append(chunk, got);
    // fread returns 0 at the end and on an error alike; ferror tells which.
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::string& contents)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    // fclose comes first so that a short write still closes the file.
    return std::fclose(file) == 0 && ok;
}

std::string ReadIniValue(const std::string& path, const char* section, const char* key)
{
    char value[4096];
    // A bare file name is sought in the Windows directory.
    GetPrivateProfileStringA(section, key, "<absent>", value, sizeof value, path.c_str());
    return value;
}
