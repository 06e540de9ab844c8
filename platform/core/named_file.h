// Writes of a file the user names by its path (a screenshot), which may lie
// in a folder other users may write in.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Writes data to a file the user names by its path (a screenshot). The
// folder is opened once (as OpenFolderWay opens it) and the file reached
// from it by its name. In a folder others may write in (OthersMayWriteIn:
// its group or all, sticky or not) the data is written in a folder of the
// writer's own made there for the write (".NAME.orvinelle-XXXXXX", mode
// 0700, locked while the write lasts and removed after; such folders of the
// writer's that a killed write left, with its temporary, are removed
// first), where no other user may replace it, and renamed
// from there to the name only when the name is free or holds the writer's
// own regular file (that file is replaced); anything else at the name is
// refused, saying what holds it, and is neither followed, written nor
// replaced. The name is then seen to hold the file written: one another
// user took off at once fails the write, saying so. Elsewhere the file at
// the name is written over, or made with mode less the umask (a named pipe
// is written into). False with error saying why, naming the file.
bool WriteNamedFile(const std::string& path, std::string_view data, std::string* error = nullptr,
                    unsigned mode = 0644);

}  // namespace plat
