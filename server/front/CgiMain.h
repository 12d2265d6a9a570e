#pragma once
// The front program's CGI run: reads the request from the environment and
// standard input, answers it (HandleRequest) on standard output and returns
// the exit status. The Home folder that holds the server's "Setup.dat" is
// $KELVODRA_HOME when set, else the program's own folder.
namespace front {

int CgiMain();

}  // namespace front
