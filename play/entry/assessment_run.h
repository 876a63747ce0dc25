#pragma once
#include <string>
// "Assess the play": the whole assessment run on the play data file as stored. Never returns.
void RunAssessment(const std::string& fileName);
