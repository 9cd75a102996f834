// What the file functions do alike on every system: the order of an atomic
// batch write's steps, its journal and what a failure undoes, the recovery of
// a batch a killed run left, and moving a handle.
#include "platform/Files.h"
#include "platform/AtomicSteps.h"
#include "platform/Console.h"
#include "platform/Faults.h"
#include "platform/Parallel.h"
#include "platform/Paths.h"
#include "platform/Process.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <utility>

namespace tnwk::platform {

namespace fs = std::filesystem;

// ------------------------------------------------------------------- faults

namespace faults {
namespace {
std::atomic<bool> gArmed{false};
std::mutex gLock;
Step gStep = Step::WriteTemporary;
int gSkip = 0;
Effect gEffect = Effect::Fail;
} // namespace

void Arm(Step step, int skip, Effect effect) {
    const std::lock_guard<std::mutex> hold(gLock);
    gStep = step;
    gSkip = skip;
    gEffect = effect;
    gArmed = true;
}

void Disarm() {
    gArmed = false;
}

bool Hit(Step step) {
    if (!gArmed.load(std::memory_order_relaxed)) return false;
    const std::lock_guard<std::mutex> hold(gLock);
    if (!gArmed || step != gStep) return false;
    if (gSkip-- > 0) return false;
    gArmed = false;
    if (gEffect == Effect::Kill) std::_Exit(137); // as abrupt as SIGKILL for the files
#ifdef SIGSTOP
    if (gEffect == Effect::Stop) {
        std::raise(SIGSTOP); // goes on where it stopped once continued
        return false;
    }
#endif
    return true;
}

void ArmFromEnvironment() {
    const std::optional<std::string> value = GetEnv("TNWK_FAULT");
    if (!value) return;
    static const std::pair<std::string_view, Step> kSteps[] = {
        {"write", Step::WriteTemporary}, {"flush", Step::FlushFile},
        {"check", Step::CheckUnchanged}, {"backup", Step::Backup},
        {"journal", Step::Journal},      {"move", Step::Move},
        {"folder", Step::FlushFolder},   {"remove", Step::Remove},
        {"thread", Step::StartThread},
    };
    static const std::pair<std::string_view, Effect> kEffects[] = {
        {"fail", Effect::Fail}, {"kill", Effect::Kill}, {"stop", Effect::Stop}};
    const std::string& v = *value;
    const std::size_t first = v.find(':'), second = v.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    const std::string_view step = std::string_view(v).substr(0, first);
    const std::string skip = v.substr(first + 1, second - first - 1);
    const std::string_view effect = std::string_view(v).substr(second + 1);
    if (skip.empty() || skip.size() > 6 ||
        !std::all_of(skip.begin(), skip.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    for (const auto& [stepName, s] : kSteps)
        for (const auto& [effectName, e] : kEffects)
            if (stepName == step && effectName == effect) Arm(s, std::stoi(skip), e);
}

} // namespace faults

namespace {

Error Injected(std::string what) {
    return Error{ErrorKind::Other, std::move(what), "injected failure"};
}

// Letters for the name of a file of the batch's own.
std::string RandomLetters() {
    thread_local std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (int i = 0; i < 6; ++i)
        out += kLetters[random() % 62];
    return out;
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// One file of a batch under a journal, as the journal records it.
struct Entry {
    fs::path Target;
    fs::path Temp;
    fs::path Backup;         // empty for a file the batch creates
    FileId TempId{};         // what the target is once the batch has moved the file in
    bool MovedAside = false; // the old file is renamed to Backup, not linked
    bool MustBeNew = false;
    // The file is overwritten in place (it has other names that must see the
    // new text); Backup is a full copy of its old bytes.
    bool InPlace = false;
};

// The journal, in bytes, each field ended by a NUL: a header and the files
// the batch writes ("target", path), written before any temporary file; then
// six fields per entry and "commit" once every entry is there (written with
// them in one flushed write: without it, nothing was moved); then "done" once
// every file is in place.
constexpr std::string_view kJournalHeader = "tnwk-journal-1";

std::string JournalTargets(const std::vector<fs::path>& targets) {
    std::string out(kJournalHeader);
    out += '\0';
    for (const fs::path& t : targets) {
        out += "target";
        out += '\0';
        out += Utf8FromPath(t);
        out += '\0';
    }
    return out;
}

std::string JournalEntries(const std::vector<Entry>& entries) {
    std::string out;
    auto field = [&](std::string_view s) {
        out += s;
        out += '\0';
    };
    for (const Entry& e : entries) {
        field(e.Backup.empty() ? "new" : e.InPlace ? "copy" : e.MovedAside ? "move" : "link");
        field(Utf8FromPath(e.Target));
        field(Utf8FromPath(e.Temp));
        field(Utf8FromPath(e.Backup));
        field(std::to_string(e.TempId.Device));
        field(std::to_string(e.TempId.Index));
    }
    field("commit");
    return out;
}

struct ParsedJournal {
    std::vector<fs::path> Targets;
    std::vector<Entry> Entries;
    bool Committed = false; // every entry is there: files may have moved
    bool Done = false;      // every file is in place
};

ParsedJournal ParseJournal(std::string_view bytes) {
    std::vector<std::string_view> fields;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\0');
        if (end == std::string_view::npos) break; // a torn last field
        fields.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    ParsedJournal j;
    if (fields.empty() || fields[0] != kJournalHeader) return j;
    size_t i = 1;
    for (; i + 1 < fields.size() && fields[i] == "target"; i += 2)
        j.Targets.push_back(PathFromUtf8(fields[i + 1]));
    std::vector<Entry> entries;
    while (i < fields.size() && fields[i] != "commit") {
        if (i + 6 > fields.size()) return j;
        Entry e;
        e.MovedAside = fields[i] == "move";
        e.InPlace = fields[i] == "copy";
        e.MustBeNew = fields[i] == "new";
        e.Target = PathFromUtf8(fields[i + 1]);
        e.Temp = PathFromUtf8(fields[i + 2]);
        e.Backup = PathFromUtf8(fields[i + 3]);
        try {
            e.TempId = FileId{std::stoull(std::string(fields[i + 4])),
                              std::stoull(std::string(fields[i + 5]))};
        } catch (const std::exception&) {
            return j;
        }
        entries.push_back(std::move(e));
        i += 6;
    }
    if (i >= fields.size()) return j;
    j.Entries = std::move(entries);
    j.Committed = true;
    j.Done = i + 1 < fields.size() && fields[i + 1] == "done";
    return j;
}

// Puts back what the batch did to one file; the text of what could not be
// put back, for the user.
std::optional<std::string> Undo(const Entry& e) {
    if (e.InPlace) {
        steps::Discard(e.Temp);
        if (e.Backup.empty()) return std::nullopt; // no copy made: the file was not touched
        const Result<std::string> kept = ReadFile(e.Backup);
        if (!kept) {
            if (kept.error().Kind == ErrorKind::NotFound) return std::nullopt;
            return Utf8FromPath(e.Target) + ": cannot read its old contents kept in " +
                   Utf8FromPath(e.Backup) + " (" + kept.error().Reason + ")";
        }
        // Anything but its old bytes is taken for the batch's own writing
        // (the new bytes, or a part of them where a kill cut the write short)
        // and the old bytes go back: unlike a file moved into place, one
        // written in place cannot be told from an edit made since.
        const Result<std::string> now = ReadFile(e.Target);
        if (!now || *now != *kept)
            if (auto failure = steps::OverwriteInPlace(e.Backup, e.Target))
                return Utf8FromPath(e.Target) + ": cannot put back its old contents (" +
                       failure->Reason + "); they are in " + Utf8FromPath(e.Backup);
        if (auto failure = steps::Remove(e.Backup))
            return Utf8FromPath(e.Backup) + ": cannot remove it: " + failure->Reason;
        return std::nullopt;
    }
    const std::optional<FileId> target = IdOf(e.Target);
    if (e.Backup.empty()) { // the batch created the file
        steps::Discard(e.Temp);
        if (target && *target == e.TempId)
            if (auto failure = steps::Remove(e.Target))
                return Utf8FromPath(e.Target) + ": cannot remove it: " + failure->Reason;
        return std::nullopt;
    }
    const std::optional<FileId> backup = IdOf(e.Backup);
    if (!backup) { // never set aside: the target was not touched
        steps::Discard(e.Temp);
        return std::nullopt;
    }
    if (target == backup) { // a second name only: the target was not replaced
        steps::Discard(e.Temp);
        if (auto failure = steps::Remove(e.Backup))
            return Utf8FromPath(e.Backup) + ": cannot remove it: " + failure->Reason;
        return std::nullopt;
    }
    if (target && *target != e.TempId)
        return Utf8FromPath(e.Target) +
               " was changed by someone else since; its old contents "
               "are kept in " +
               Utf8FromPath(e.Backup);
    if (auto failure = steps::Rename(e.Backup, e.Target))
        return Utf8FromPath(e.Target) + ": cannot put back its old contents (" + failure->Reason +
               "); they are in " + Utf8FromPath(e.Backup);
    steps::Discard(e.Temp);
    return std::nullopt;
}

// Undoes every entry; what could not be put back, joined.
std::string UndoAll(const std::vector<Entry>& entries) {
    std::string left;
    for (const Entry& e : entries)
        if (auto failure = Undo(e)) left += (left.empty() ? "" : "; ") + *failure;
    return left;
}

// Removes what a batch whose files are all in place kept; the first name it
// could not remove.
std::optional<std::pair<fs::path, Error>> Finish(const std::vector<Entry>& entries) {
    std::optional<std::pair<fs::path, Error>> first;
    for (const Entry& e : entries) {
        steps::Discard(e.Temp);
        if (e.Backup.empty()) continue;
        std::optional<Error> failure = faults::Hit(faults::Step::Remove)
                                           ? std::optional<Error>(Injected("cannot remove"))
                                           : steps::Remove(e.Backup);
        if (failure && !first) first.emplace(e.Backup, *failure);
    }
    return first;
}

bool IsJournalName(const std::string& name) {
    return name.size() == 20 && name.rfind(".tnwk-journal-", 0) == 0;
}

// Removes the temporary files of the batch's own beside the files
// (".NAME.tnwk-XXXXXX", and ".tnwk-XXXXXX" for a name too long for that);
// for each folder where it removed any, one line for the user.
std::vector<std::string> RemoveTemporariesOf(const std::vector<fs::path>& files) {
    std::vector<std::string> notes;
    std::map<fs::path, std::set<std::string>> byFolder; // names of the files in each folder
    for (const fs::path& file : files)
        byFolder[fs::absolute(FolderOf(file))].insert(Utf8FromPath(file.filename()));
    for (const auto& [folder, names] : byFolder) {
        int removed = 0;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = Utf8FromPath(it->path().filename());
            const bool shortForm = name.size() == 12 && name.compare(0, 6, ".tnwk-") == 0;
            const bool longForm = name.size() > 13 && name[0] == '.' &&
                                  name.compare(name.size() - 12, 6, ".tnwk-") == 0 &&
                                  names.count(name.substr(1, name.size() - 13)) > 0;
            if ((!shortForm && !longForm) || !std::all_of(name.end() - 6, name.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c));
                }))
                continue;
            if (!steps::Remove(it->path())) ++removed;
        }
        if (removed > 0)
            notes.push_back(Utf8FromPath(folder) + ": removed " + std::to_string(removed) +
                            (removed == 1 ? " temporary file" : " temporary files") +
                            " that an earlier run left when it was stopped before its save "
                            "replaced any file");
    }
    return notes;
}

} // namespace

ReadStamp ReadStamp::Of(std::string_view bytes) {
    return ReadStamp{bytes.size(), std::hash<std::string_view>()(bytes)};
}

fs::path steps::TemporaryName(const fs::path& target, std::string_view letters) {
    const fs::path::string_type name = target.filename().native();
    const fs::path::string_type tail = fs::path(".tnwk-" + std::string(letters)).native();
    // A file name has at most 255 units on the systems we run on.
    fs::path::string_type temp =
        name.size() + 1 + tail.size() <= 255 ? fs::path(".").native() + name + tail : tail;
    return FolderOf(target) / fs::path(temp);
}

std::optional<WriteFailure> WriteFilesAtomically(const std::vector<AtomicWrite>& files,
                                                 const std::function<void(std::size_t)>& replaced,
                                                 const fs::path& journalFolder) {
    // Declared first, so that a signal held here is acted on only after
    // everything below is done or undone.
    const SignalHold held;
    if (files.empty()) return std::nullopt;
    // Where each file's bytes go, known before anything is written so that
    // the journal names them; and which files are written in place.
    std::vector<fs::path> targets(files.size());
    std::vector<char> inPlace(files.size(), 0);
    for (std::size_t k = 0; k < files.size(); ++k) {
        targets[k] = steps::WriteTarget(files[k].File, files[k].MustBeNew);
        inPlace[k] = files[k].InPlaceIfLinked && !files[k].MustBeNew && LinkCount(targets[k]) > 1;
    }
    // A batch of several files without a folder named keeps its journal
    // beside the last one (a project's file comes last); so does one that
    // writes a file in place, which no move makes atomic.
    fs::path folder = journalFolder;
    if (folder.empty() &&
        (files.size() > 1 || std::find(inPlace.begin(), inPlace.end(), 1) != inPlace.end()))
        folder = FolderOf(files.back().File);
    std::optional<steps::Journal> journal;
    auto dropJournal = [&] {
        if (journal) (void)steps::RemoveJournal(*journal);
        journal.reset();
    };
    if (!folder.empty()) {
        Result<steps::Journal> made =
            faults::Hit(faults::Step::Journal)
                ? Result<steps::Journal>(Injected("cannot write the journal"))
                : steps::CreateJournal(folder);
        if (!made) return WriteFailure{0, folder, made.error()};
        journal = std::move(*made);
        std::vector<fs::path> absolute;
        for (const fs::path& t : targets)
            absolute.push_back(fs::absolute(t));
        std::optional<Error> failure = steps::AppendToJournal(*journal, JournalTargets(absolute));
        if (!failure) failure = steps::FlushFolder(folder);
        if (failure) {
            dropJournal();
            return WriteFailure{0, folder, *failure};
        }
    }

    // The temporary files are written, and then flushed, on every core; a
    // failure is the first one in the batch's order, as if they were written
    // one after the other. A signal held meanwhile stops the writing.
    struct Written {
        fs::path Target;
        std::optional<Result<fs::path>> Temp; // none when Fetch raised or a signal came
        std::exception_ptr Raised;
        std::optional<Error> Failure; // of the flush or the check
    };
    std::vector<Written> written(files.size());
    auto discardAll = [&] {
        for (Written& w : written)
            if (w.Temp && *w.Temp) steps::Discard(**w.Temp);
        dropJournal();
    };
    ParallelFor(files.size(), [&](std::size_t k) {
        Written& w = written[k];
        w.Target = targets[k];
        if (held.Noted()) return;
        std::string fetched;
        if (files[k].Fetch) {
            try {
                fetched = files[k].Fetch();
            } catch (...) {
                w.Raised = std::current_exception();
                return;
            }
        }
        w.Temp = faults::Hit(faults::Step::WriteTemporary)
                     ? Result<fs::path>(Injected("cannot create a temporary file"))
                     : steps::WriteTemporary(w.Target, files[k].Fetch ? fetched : files[k].Bytes,
                                             inPlace[k] != 0,
                                             files[k].CopyOf ? &*files[k].CopyOf : nullptr);
    });
    auto firstFailure = [&]() -> std::optional<WriteFailure> {
        for (std::size_t k = 0; k < files.size(); ++k) {
            if (written[k].Raised) {
                discardAll();
                std::rethrow_exception(written[k].Raised);
            }
            if (written[k].Temp && !*written[k].Temp) {
                discardAll();
                return WriteFailure{k, written[k].Target, written[k].Temp->error()};
            }
            if (written[k].Failure) {
                discardAll();
                return WriteFailure{k, written[k].Target, *written[k].Failure};
            }
        }
        if (held.Noted()) {
            discardAll();
            return WriteFailure{0, written[0].Target,
                                Error{ErrorKind::Interrupted, "not saved",
                                      "a signal to stop came first; nothing was written"}};
        }
        return std::nullopt;
    };
    if (auto failure = firstFailure()) return failure;
    // Every file is on the disk, and every file the batch replaces still what
    // its caller read, before any takes the place of its original.
    ParallelFor(files.size(), [&](std::size_t k) {
        Written& w = written[k];
        if (held.Noted()) return;
        w.Failure = faults::Hit(faults::Step::FlushFile)
                        ? std::optional<Error>(Injected("cannot flush"))
                        : steps::FlushFile(**w.Temp);
        if (w.Failure || !files[k].Expected) return;
        if (faults::Hit(faults::Step::CheckUnchanged)) {
            w.Failure = Injected("cannot check it");
            return;
        }
        Result<std::string> now = ReadFile(w.Target);
        if (!now || ReadStamp::Of(*now) != *files[k].Expected)
            w.Failure = Error{ErrorKind::Other, "not saved",
                              now ? "it changed on disk since it was read (another program "
                                    "wrote it); nothing was written"
                                  : "it is gone from the disk since it was read (" +
                                        now.error().Reason + "); nothing was written"};
    });
    if (auto failure = firstFailure()) return failure;

    std::vector<Entry> entries(files.size());
    for (std::size_t k = 0; k < files.size(); ++k) {
        Entry& e = entries[k];
        e.Target = fs::absolute(written[k].Target);
        e.Temp = fs::absolute(**written[k].Temp);
        e.MustBeNew = files[k].MustBeNew;
        e.InPlace = inPlace[k] != 0;
        if (const auto id = IdOf(e.Temp)) e.TempId = *id;
    }
    // The old contents of each file it replaces keep a second name until all
    // are in place: a hard link, or where the file system has none, the old
    // file itself moved aside at the commit.
    auto undoAll = [&](std::size_t k, fs::path file, Error cause) -> WriteFailure {
        std::string left = UndoAll(entries);
        if (left.empty()) {
            dropJournal();
            cause.Reason += "; every file keeps its old contents";
        } else {
            if (journal) steps::CloseJournal(*journal); // a later run tries again
            cause.Reason += "; and not every file could be put back: " + left;
        }
        return WriteFailure{k, std::move(file), std::move(cause)};
    };
    if (journal) {
        for (std::size_t k = 0; k < files.size(); ++k) {
            Entry& e = entries[k];
            if (e.MustBeNew || !IdOf(e.Target)) continue;
            if (faults::Hit(faults::Step::Backup))
                return undoAll(k, e.Target, Injected("cannot keep the old contents"));
            if (e.InPlace) {
                // A full copy, on the disk before the journal's commit: the
                // file's own bytes are about to be overwritten.
                const Result<std::string> old = ReadFile(e.Target);
                Result<fs::path> copy = old ? steps::WriteTemporary(e.Target, *old, true)
                                            : Result<fs::path>(old.error());
                if (copy) e.Backup = *copy;
                std::optional<Error> failure =
                    copy ? steps::FlushFile(*copy) : std::optional<Error>(copy.error());
                if (failure) {
                    failure->What = "cannot keep a copy of its old contents: " + failure->What;
                    return undoAll(k, e.Target, *failure);
                }
                continue;
            }
            for (int attempt = 0;; ++attempt) {
                e.Backup = steps::TemporaryName(e.Target, RandomLetters());
                const std::optional<Error> failure = steps::Link(e.Target, e.Backup);
                if (!failure) break;
                if (failure->Kind == ErrorKind::Exists && attempt < 100) continue;
                e.MovedAside = true; // no hard links here: moved aside at the commit
                break;
            }
        }
        std::optional<Error> failure =
            faults::Hit(faults::Step::Journal)
                ? std::optional<Error>(Injected("cannot write the journal"))
                : steps::AppendToJournal(*journal, JournalEntries(entries));
        if (failure) return undoAll(0, journal->File, *failure);
    }

    std::vector<fs::path> folders;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const Entry& e = entries[k];
        std::optional<Error> failure;
        if (e.InPlace) {
            failure = faults::Hit(faults::Step::Move)
                          ? std::optional<Error>(Injected("cannot write in place"))
                          : steps::OverwriteInPlace(e.Temp, e.Target);
            if (failure) return undoAll(k, written[k].Target, *failure);
            continue;
        }
        if (e.MovedAside)
            failure = faults::Hit(faults::Step::Backup)
                          ? std::optional<Error>(Injected("cannot move aside"))
                          : steps::Rename(e.Target, e.Backup);
        if (!failure)
            failure = faults::Hit(faults::Step::Move)
                          ? std::optional<Error>(
                                Injected(e.MustBeNew ? "cannot create" : "cannot replace"))
                          : steps::MoveIntoPlace(e.Temp, e.Target, e.MustBeNew);
        if (failure) {
            if (!journal) {
                for (std::size_t j = k; j < files.size(); ++j)
                    steps::Discard(entries[j].Temp);
                return WriteFailure{k, written[k].Target, *failure};
            }
            return undoAll(k, written[k].Target, *failure);
        }
        fs::path in = FolderOf(written[k].Target);
        if (std::find(folders.begin(), folders.end(), in) == folders.end())
            folders.push_back(std::move(in));
    }
    for (const fs::path& in : folders) {
        std::optional<Error> failure =
            faults::Hit(faults::Step::FlushFolder)
                ? std::optional<Error>(Injected("cannot flush the folder"))
                : steps::FlushFolder(in);
        if (failure && journal) return undoAll(0, in, *failure);
    }
    if (journal) {
        std::optional<Error> failure =
            faults::Hit(faults::Step::Journal)
                ? std::optional<Error>(Injected("cannot write the journal"))
                : steps::AppendToJournal(*journal, std::string("done") + '\0');
        if (failure) return undoAll(0, journal->File, *failure);
    }
    if (replaced)
        for (std::size_t k = 0; k < files.size(); ++k)
            replaced(k);
    if (!journal) return std::nullopt;
    if (auto left = Finish(entries)) {
        steps::CloseJournal(*journal); // a later run removes what is left
        return WriteFailure{0, left->first,
                            Error{left->second.Kind,
                                  "every file was saved, but the old contents kept meanwhile "
                                  "cannot be removed",
                                  left->second.Reason},
                            true};
    }
    if (auto failure = steps::RemoveJournal(*journal))
        return WriteFailure{0, journal->File, *failure, true};
    return std::nullopt;
}

std::vector<std::string> RecoverInterruptedWrites(const fs::path& journalFolder) {
    std::vector<std::string> notes;
    std::error_code ec;
    std::vector<fs::path> journals;
    for (fs::directory_iterator it(journalFolder, ec), end; !ec && it != end; it.increment(ec))
        if (IsJournalName(Utf8FromPath(it->path().filename()))) journals.push_back(it->path());
    std::sort(journals.begin(), journals.end());
    for (const fs::path& file : journals) {
        std::optional<steps::Claimed> claimed = steps::ClaimJournal(file);
        if (!claimed) continue; // a batch is being written right now
        const ParsedJournal j = ParseJournal(claimed->Bytes);
        const std::string count = std::to_string(j.Entries.size());
        const std::string where = Utf8FromPath(journalFolder);
        if (!j.Committed) { // nothing was moved: what it wrote are leftovers
            for (std::string& note : RemoveTemporariesOf(j.Targets))
                notes.push_back(std::move(note));
            (void)steps::RemoveJournal(claimed->Held);
            notes.push_back(where + ": a save that an earlier run was stopped in had not "
                                    "replaced any file yet; its journal was removed");
            continue;
        }
        if (j.Done) {
            const auto left = Finish(j.Entries);
            if (left) {
                steps::CloseJournal(claimed->Held);
                notes.push_back(where +
                                ": a save that an earlier run was stopped in had written all " +
                                count + " files, but " + Utf8FromPath(left->first) +
                                " cannot be removed: " + left->second.Reason);
            } else {
                (void)steps::RemoveJournal(claimed->Held);
                notes.push_back(where +
                                ": a save that an earlier run was stopped in was finished: "
                                "all " +
                                count + " of its files hold the new contents");
            }
            continue;
        }
        const std::string left = UndoAll(j.Entries);
        if (left.empty()) {
            (void)steps::RemoveJournal(claimed->Held);
            const bool created = std::any_of(j.Entries.begin(), j.Entries.end(),
                                             [](const Entry& e) { return e.Backup.empty(); });
            notes.push_back(where + ": a save that an earlier run was stopped in was undone: all " +
                            count + " of its files are as they were before it" +
                            (created ? " (those it was creating are gone)" : ""));
        } else {
            steps::CloseJournal(claimed->Held);
            notes.push_back(where +
                            ": a save that an earlier run was stopped in could not be undone in "
                            "full: " +
                            left);
        }
    }
    return notes;
}

std::vector<std::string> RemoveLeftoverTemporaries(const std::vector<fs::path>& files,
                                                   const std::vector<fs::path>& journalFolders) {
    // While a batch runs, its temporary files are not leftovers; nor while
    // one that could not be undone in full waits for the user.
    for (const fs::path& folder : journalFolders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (IsJournalName(Utf8FromPath(it->path().filename()))) return {};
    }
    return RemoveTemporariesOf(files);
}

// ------------------------------------------------------- move-only handles

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

ReadWriteFile::ReadWriteFile(ReadWriteFile&& other) noexcept : handle_(other.handle_) {
    other.handle_ = -1;
}

ReadWriteFile& ReadWriteFile::operator=(ReadWriteFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

ScratchFile::ScratchFile(ScratchFile&& other) noexcept : handle_(other.handle_), end_(other.end_) {
    other.handle_ = -1;
}

ScratchFile& ScratchFile::operator=(ScratchFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(end_, other.end_);
    return *this;
}

} // namespace tnwk::platform
