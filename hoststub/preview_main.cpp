// preview_main.cpp -- varnook-host.exe: shows one mail as the client's viewer would with the plug-in.
//
// Usage: varnook-host.exe PLUGIN HEADER BODY MIMETYPE OUTPUT [--reply SENDER]
//   PLUGIN    the Varnook.dll to load; its settings file lies beside it
//   HEADER    the mail's header lines, CRLF between them, as the client hands them out
//   BODY      the text the viewer shows (code page 932, CRLF line ends)
//   MIMETYPE  a file holding the MIME type of that text
//   OUTPUT    written with the block the plug-in put ahead of the body, then the body
//   --reply   instead: open a reply that quotes the shown text with "> " and
//             write the composition text as the plug-in left it
//   SENDER    a file holding the sender as the client's reader shows it (code
//             page 932, From decoded), the start of the reply's attribution
//             line; empty (no From) gives "You wrote:"
// Exit status: 0 done, 1 usage, 2 an input could not be read, 3 the plug-in
// refused to load, 4 the output could not be written.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "hoststub/host_stub.h"

namespace {

constexpr char kMailId[] = "1";
// A reply, as the client opens one.
constexpr int kReplyMode = 5;

std::string TrimmedLine(const std::string& text)
{
    const std::size_t end = text.find_first_of("\r\n");
    return text.substr(0, end);
}

// The value of the first header line that starts with name and ":".
std::string FieldValue(const std::string& header, const std::string& name)
{
    std::size_t position = 0;
    while (position < header.size()) {
        std::size_t end = header.find("\r\n", position);
        if (end == std::string::npos) end = header.size();
        const std::string line = header.substr(position, end - position);
        if (line.compare(0, name.size() + 1, name + ":") == 0) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? "" : line.substr(value);
        }
        position = end + 2;
    }
    return "";
}

// Every line of text with "> " ahead of it; a last line without CRLF gets one.
std::string Quoted(const std::string& text)
{
    std::string quoted;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find("\r\n", position);
        if (end == std::string::npos) end = text.size();
        quoted += "> " + text.substr(position, end - position) + "\r\n";
        position = end + 2;
    }
    return quoted;
}

// The text of a reply to the shown mail: an attribution line, then the shown
// text (block included) quoted. The attribution is the client's own, made
// from the sender as its reader shows it, so the plug-in sees it as a client
// writes it; the reply's header keeps the From as it stands. Returns the
// composition text as the plug-in left it.
std::string RunReply(PluginCallbacks& plugin, const std::string& header, const std::string& sender,
                     const std::string& shown)
{
    const std::string from = FieldValue(header, "From");
    const std::string text = (sender.empty() ? std::string("You") : sender) + " wrote:\r\n" + Quoted(shown);
    const std::string source = "To: " + from + "\r\nSubject: Re: " + FieldValue(header, "Subject") + "\r\n\r\n" + text;
    HWND window = CreateCompositionWindow(text, "text/plain", source);
    if (window == nullptr) return text;
    plugin.BKC_OnOpenCompose(window, kReplyMode);
    PumpMessages();
    if (HostStub.compSetTextCalls == 0) std::fprintf(stderr, "varnook-host: the plug-in left the reply as it was\n");
    return FindComposition(window)->text;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool reply = argc == 8 && std::strcmp(argv[6], "--reply") == 0;
    if (argc != 6 && !reply) {
        std::fprintf(stderr, "usage: varnook-host.exe PLUGIN HEADER BODY MIMETYPE OUTPUT [--reply SENDER]\n");
        return 1;
    }
    ResetHostStub();
    std::string mimeType;
    std::string sender;
    if (!ReadWholeFile(argv[2], HostStub.header) || !ReadWholeFile(argv[3], HostStub.viewerText) ||
        !ReadWholeFile(argv[4], mimeType) || (reply && !ReadWholeFile(argv[7], sender))) {
        std::fprintf(stderr, "varnook-host: cannot read the mail's parts\n");
        return 2;
    }
    HostStub.viewerMimeType = TrimmedLine(mimeType);
    HostStub.currentMail = kMailId;

    PluginCallbacks plugin;
    if (!LoadPlugin(argv[1], plugin) || CountPluginCallbacks(plugin) != 16) {
        std::fprintf(stderr, "varnook-host: %s did not load as a plug-in\n", argv[1]);
        UnloadPlugin(plugin);
        return 3;
    }
    plugin.BKC_OnStart();
    plugin.BKC_OnOpenMail(kMailId);
    const std::string header = HostStub.header;
    std::string output = HostStub.viewerBlock + HostStub.viewerText;
    if (reply) output = RunReply(plugin, header, sender, output);
    plugin.BKC_OnExit();
    ResetHostStub();
    UnloadPlugin(plugin);

    if (!WriteWholeFile(argv[5], output)) {
        std::fprintf(stderr, "varnook-host: cannot write %s\n", argv[5]);
        return 4;
    }
    return 0;
}
