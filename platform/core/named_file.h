// Writes of a file the user names by its path (a screenshot), which may lie
// in a folder other users may write in.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Writes data to a file the user names by its path (a screenshot). The
// folder is opened once and the file reached from it by its name. No
// symbolic link of another user is followed, on the way to the folder or at
// the name: the write fails, naming the link, its owner and its target; the
// user's own links and root's are followed (FollowsLinkOf; the user's own
// link in a process folder of /proc, where "/dev/stdout" leads, is opened as
// the kernel resolves it: it names that process's open file, a pipe too; run
// as root, the way is opened as OpenFolderWay opens it, as the owner of
// another user's way, and no link but root's is followed on it or at the
// name). In a folder others may write in
// (OthersMayWriteIn: its group or all, sticky or not) the data is written
// in a folder of the writer's own made there for the write
// (".NAME.orvinelle-XXXXXX", mode 0700 and the folder's set-group-ID bit,
// locked while the write lasts and removed after; such folders of the
// writer's that a killed write left, with its temporary, are removed
// first), where no other user may replace it, and renamed from there to the
// name only when the name is free or holds the writer's own regular file
// (that file is replaced, keeping its mode and group); anything else at the
// name, a link of the writer's too, is refused, saying what holds it, and is
// neither followed, written nor replaced. The name is then seen to hold the
// file written: one another user took off at once fails the write, saying
// so. Elsewhere the file at the name is written over in place, or made with
// mode less the umask. A new file takes the group a file made in the folder
// takes (a set-group-ID folder's). What holds the name is looked at before
// it is opened and nothing waits for it: a named pipe is written into only
// while a program reads it (an end signal ends a wait on a reader that
// reads no more, see platform/core/end_waits.h); one that no program reads,
// a device, a socket or a folder is refused. False with error saying why,
// naming the file.
bool WriteNamedFile(const std::string& path, std::string_view data, std::string* error = nullptr,
                    unsigned mode = 0644);

}  // namespace plat
