// Mordaunt: the front program, run as a CGI program by the web server (see
// server/front/Front.h and CgiMain.h).
#include "server/front/CgiMain.h"

int main() { return front::CgiMain(); }
