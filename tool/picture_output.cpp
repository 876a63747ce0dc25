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
  return WriteOutputText(s, output, picture.str());
}
