// file_io.h -- whole files and settings values, for the programs that test or show the plug-in.
#pragma once

#include <string>

// Reads the file's bytes into contents. False when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& contents);

// Creates or replaces the file with exactly these bytes. False on any failure.
bool WriteWholeFile(const std::string& path, const std::string& contents);

// The value of key in section of an INI file, as the system's profile API
// reads it (up to 4095 bytes); "<absent>" when the file or the key is missing.
std::string ReadIniValue(const std::string& path, const char* section, const char* key);
