#pragma once
// Scan codes of the extended keys of the PC key stream (each arrives after a 0).
constexpr int ScanShiftTab = 15;
constexpr int ScanF1 = 59;  // F1..F10 are 59..68
constexpr int ScanHome = 71;
constexpr int ScanUp = 72;
constexpr int ScanPgUp = 73;
constexpr int ScanLeft = 75;
constexpr int ScanRight = 77;
constexpr int ScanEnd = 79;
constexpr int ScanDown = 80;
constexpr int ScanPgDn = 81;
constexpr int ScanIns = 82;
constexpr int ScanDel = 83;
constexpr int ScanF11 = 133;
constexpr int ScanF12 = 134;
