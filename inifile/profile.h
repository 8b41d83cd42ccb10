#pragma once
// Profile-string functions: the classic private-profile calls, with the same
// argument order, null-argument meanings and results, on Linux files.
#include <cstdint>

std::uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* def, char* buffer,
                                       std::uint32_t size, const char* file);
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file);
