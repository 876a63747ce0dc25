#pragma once
// The aggregation program's shell: title screen, control file name entry and checks, file menu.
void RunAggregationShell();
