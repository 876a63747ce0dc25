#include "tool/picture_output.h"

#include <sstream>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"

int WritePicture(Streams& s, const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(std::ostream&)>& head,
                 const std::function<void(const std::string&, std::ostream&)>& part,
                 const std::function<void(std::ostream&)>& tail) {
  ExitCode code;
  std::ostringstream picture;
  head(picture);
  for (const std::string& file : files) {
    const std::string dosName = CompletedDosName(file);
    const RunFailure failure = CatchRunFailure([&] {
      TextReader opened;  // the input or output failure of a file that cannot be read, by number
      opened.Open(dosName);
      opened.Close();
      part(dosName, picture);
    });
    code.Add(failure);
    if (failure) ReportFailure(s, file, 0, *failure, AggregationMessageLength);
  }
  if (code.Value() != 0) return code.Value();
  tail(picture);
  WriteWholeOutput(s, output, picture.str(), code);
  return code.Value();
}

void WriteWholeOutput(Streams& s, const std::string& output, const std::string& bytes, ExitCode& code) {
  const RunFailure failure = CatchRunFailure([&] {
    TextWriter out;
    out.CreateWhole(output);  // the name as given: a new file keeps its case
    out.Write(bytes);
    out.Close();
  });
  code.Add(failure);
  if (failure) ReportFailure(s, output, 0, *failure, AggregationMessageLength);
}
