#pragma once
#include <string>
// The play editor on an existing play data file or a new one. Never returns.
void EditPlayFile(const std::string& fileName);
