#include "tool/picture_output.h"

#include <optional>
#include <sstream>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "tool/standard_input.h"

namespace {

// A file the picture was drawn from: its DOS name, and how a message names it.
struct InputRead {
  std::string DosName;
  std::string Named;
};

void AddInputs(const std::string& file, const std::string& dosName, const std::vector<std::string>& components,
               std::vector<InputRead>& read) {
  read.push_back({dosName, '"' + file + '"'});
  for (const std::string& component : components)
    read.push_back({component, '"' + component + "\", a component of \"" + file + '"'});
}

// The refusal of an output that is one of the files read.
std::optional<ProgramEnd> OutputThatIsRead(const std::string& output, const std::vector<InputRead>& read) {
  for (const InputRead& input : read)
    if (SameHostFile(output, input.DosName)) return Refusal("Output file is the input file " + input.Named);
  return std::nullopt;
}

}  // namespace

int WritePicture(Streams& s, const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(std::ostream&)>& head, const PicturePart& part,
                 const std::function<void(std::ostream&)>& tail) {
  ExitCode code;
  std::ostringstream picture;
  std::vector<InputRead> read;
  head(picture);
  for (const std::string& file : files) {
    std::string dosName;
    std::vector<std::string> components;
    const RunFailure failure = CatchRunFailure([&] {
      dosName = InputDosName(s, file);
      TextReader opened;  // the input or output failure of a file that cannot be read, by number
      opened.Open(dosName);
      opened.Close();
      part(dosName, picture, components);
    });
    AddInputs(file, dosName, components, read);
    code.Add(failure);
    if (failure) ReportFailure(s, file, 0, *failure, AggregationMessageLength);
  }
  if (code.Value() != 0) return code.Value();
  tail(picture);
  if (output != StandardStreamName) {
    const RunFailure refused = OutputThatIsRead(output, read);
    code.Add(refused);
    if (refused) {
      ReportFailure(s, output, 0, *refused, AggregationMessageLength);
      return code.Value();
    }
  }
  return WriteOutputText(s, output, picture.str());
}
