// The dialogs the page asks for: choosing files or a folder to open, a path to save to, and a
// message with an OK button. Each answers when the user closes it.
#include <cstring>
#include <optional>

#include "shell_impl.hpp"
#include "tw/export_files.hpp"

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// The chooser's pattern for a file extension, matching either letter case ("pdf" gives
// "*.[pP][dD][fF]"); the pattern characters [ ] * ? match any one character instead. "*" alone
// matches every file.
std::string extension_pattern(const std::string& ext) {
  if (ext == "*") return "*";
  std::string pattern = "*.";
  for (char ch : ext) {
    if (g_ascii_isalpha(ch)) {
      pattern += '[';
      pattern += g_ascii_tolower(ch);
      pattern += g_ascii_toupper(ch);
      pattern += ']';
    } else if (ch == '[' || ch == ']' || ch == '*' || ch == '?') {
      pattern += '?';
    } else {
      pattern += ch;
    }
  }
  return pattern;
}

// The "filters" argument, [{name, extensions: [...]}], as the chooser's filters; entries and
// extensions of another type are skipped.
void add_filters(GtkFileChooser* fc, const Json& args) {
  auto filters = args.find("filters");
  if (filters == args.end() || !filters->is_array()) return;
  for (const auto& f : *filters) {
    if (!f.is_object()) continue;
    GtkFileFilter* ff = gtk_file_filter_new();
    const char* name = arg_string(f, "name");
    gtk_file_filter_set_name(ff, name != nullptr ? name : "");
    auto exts = f.find("extensions");
    if (exts != f.end() && exts->is_array()) {
      for (const auto& e : *exts) {
        if (e.is_string())
          gtk_file_filter_add_pattern(ff, extension_pattern(e.get<std::string>()).c_str());
      }
    }
    gtk_file_chooser_add_filter(fc, ff);  // takes the floating reference
  }
}

// The folder a save dialog opens in when the page names only a file: the Guides folder inside
// Documents when there is one, else Documents itself; nothing when the user has no Documents
// folder (the chooser then picks its own).
std::optional<fs::path> save_folder() {
  auto docs = documents_dir();
  if (!docs) return std::nullopt;
  std::error_code ec;
  if (fs::is_directory(*docs / kExportFolderName, ec)) return *docs / kExportFolderName;
  if (fs::is_directory(*docs, ec)) return docs;
  return std::nullopt;
}

// Where the chooser starts: an absolute folder opens as it is; otherwise the path's folder, when
// it exists, and in a save dialog its file name as the proposed name, in save_folder() when the
// path names no folder of its own.
void start_at(GtkFileChooser* fc, const char* default_path, bool save) {
  std::optional<fs::path> folder;
  fs::path p(default_path != nullptr ? default_path : "");
  std::error_code ec;
  if (p.is_absolute() && fs::is_directory(p, ec)) {
    gtk_file_chooser_set_current_folder(fc, p.c_str());
    return;
  }
  if (p.has_parent_path() && fs::is_directory(p.parent_path(), ec)) {
    folder = p.parent_path();
  } else if (save && !p.has_parent_path()) {
    folder = save_folder();
  }
  if (folder) gtk_file_chooser_set_current_folder(fc, folder->c_str());
  if (save && !p.filename().empty()) gtk_file_chooser_set_current_name(fc, p.filename().c_str());
}

}  // namespace

void Shell::Impl::file_dialog(const Json& args, bool save, const Reply& reply) {
  const char* title = arg_string(args, "title");
  bool directory = arg_flag(args, "directory") && !save;
  bool multiple = arg_flag(args, "multiple") && !save;
  GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                            : GTK_FILE_CHOOSER_ACTION_OPEN;
  GtkFileChooserNative* d =
      gtk_file_chooser_native_new(title != nullptr ? title : (save ? "Save" : "Open"),
                                  GTK_WINDOW(window), action, nullptr, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
  gtk_file_chooser_set_select_multiple(fc, multiple);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
  add_filters(fc, args);
  start_at(fc, arg_string(args, "defaultPath"), save);
  struct Ctx {
    Impl* self;
    Reply reply;
    bool save;
    bool multiple;
  };
  auto* c = new Ctx{this, reply, save, multiple};
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkNativeDialog* dlg, gint response, gpointer p) {
                     auto* job = static_cast<Ctx*>(p);
                     Json result = nullptr;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dlg));
                       Json list = Json::array();
                       for (GSList* it = files; it != nullptr; it = it->next) {
                         list.push_back(static_cast<char*>(it->data));
                         g_free(it->data);
                       }
                       g_slist_free(files);
                       if (job->multiple) {
                         result = list;
                       } else if (list.size() == 1) {
                         result = list[0];
                       }
                       if (job->save && result.is_string() && job->self->hooks.on_save_path) {
                         job->self->hooks.on_save_path(result.get<std::string>());
                       }
                     }
                     job->reply(Response::success(result));
                     delete job;
                     g_object_unref(dlg);
                   }),
                   c);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(d), TRUE);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(d));
}

void Shell::Impl::message_dialog(const Json& args, const Reply& reply) {
  const char* message = arg_string(args, "message");
  const char* title = arg_string(args, "title");
  const char* kind = arg_string(args, "kind");
  GtkMessageType type = GTK_MESSAGE_INFO;
  if (kind != nullptr && std::strcmp(kind, "warning") == 0) type = GTK_MESSAGE_WARNING;
  if (kind != nullptr && std::strcmp(kind, "error") == 0) type = GTK_MESSAGE_ERROR;
  GtkWidget* d = gtk_message_dialog_new(
      GTK_WINDOW(window),
      static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_OK, "%s", message != nullptr ? message : "");
  gtk_window_set_title(GTK_WINDOW(d), title != nullptr ? title : ctx.product.c_str());
  auto* r = new Reply(reply);
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* dlg, gint, gpointer p) {
                     auto* pending = static_cast<Reply*>(p);
                     (*pending)(Response::success(nullptr));
                     delete pending;
                     gtk_widget_destroy(GTK_WIDGET(dlg));
                   }),
                   r);
  gtk_widget_show(d);
}

}  // namespace tw::platform
