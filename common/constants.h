#pragma once
// The texts that tie the programs and their files together.
#include <array>
#include <string_view>

constexpr std::string_view VersionText = "91.09";
constexpr std::string_view PlayFileTag = "ZIRKA90.10";
constexpr std::string_view ControlFileTag = "ZIRKSUMSCR.911";
constexpr std::string_view AggFileTag = "ZIRKSUM.918";
constexpr std::array<std::string_view, 13> MonthNames = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
