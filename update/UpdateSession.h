#pragma once
// The update session: one update run at a time, from Begin Update to the stop, on its own
// serial port. It owns the run's state and reaches the user only through its view.
#include <cstdint>
#include <string>

#include "firmware/FirmwarePackage.h"
#include "platform/Dialog.h"
#include "platform/ProfileStore.h"
#include "platform/RunFolder.h"
#include "record/RunRecorder.h"
#include "record/TracePath.h"
#include "serial/RS232.h"
#include "update/RunOutcome.h"
#include "update/TransferOwner.h"
#include "update/ProgramIdentity.h"
#include "update/Protocol.h"
#include "update/TransferReport.h"
#include "update/UpdateView.h"

class CUpdateSession final : private TransferOwner {
public:
    // settings: where the port of the last successful update is kept.
    CUpdateSession(const platform::ProfileStore& settings, ProgramIdentity identity);
    CUpdateSession(const CUpdateSession&) = delete;
    CUpdateSession& operator=(const CUpdateSession&) = delete;

    // Set by start-up before the window opens; each ends in its separator.
    void SetFolders(const std::string& programFolder, const std::string& tempFolder);
    const std::string& ProgramFolder() const { return m_strProgramFolder; }
    void AttachView(UpdateView* view) { m_view = view; }

    // --- The run (UpdateSession.cpp) ---
    // Begin Update while idle: the Begin sequence on port with the firmware in use; while armed: Cancel.
    void ToggleUpdate(int port);
    // The poll tick: blink, look for the ready byte, poll.
    void OnPollTimer();
    // The ready byte was seen: the transfer runs with the controls locked.
    void OnDeviceReady();
    // Closes the port, as the window does when it ends.
    void ClosePort() { m_serial.Close(); }
    void BusyWait(std::uint32_t ms) override;
    // An interrupt of the terminal host cancels an armed run; false when none was armed.
    bool Interrupt();
    // Ends a running transfer after the page in flight, through the stop sequence, without a box.
    void AbortTransfer();

    // --- Firmware package (SessionFirmware.cpp) ---
    // The description that start-up read, which every run sends; an empty file name: none.
    void UseFirmware(const FirmwareDescription& firmware) { m_firmware = firmware; }
    const FirmwareDescription& Firmware() const { return m_firmware; }
    // Checks the firmware file; shows its line, and on failure the message, and refuses updates.
    bool CheckFirmwareFile();
    // Checks the package's files against its checksum file, once at start; on failure shows
    // why and refuses updates. True too when there is no checksum file.
    bool CheckPackage();
    // Builds the page image in a new folder of this run's own.
    bool BuildPageImage(const std::string& firmwareName);
    // Deletes the page image and its run's folder.
    void DeletePageImage();
    // The last page image built; kept once it is deleted, so that it can be looked for.
    const std::string& PageImagePath() const { return m_pageImagePath; }
    // Whether the folder of the run folders may be used; if not, says why and refuses updates.
    bool CheckTempFolder();
    // The folders of the runs of copies that were killed: removed at start.
    void RemoveFoldersOfEndedRuns() const;
    // Where the page images of all runs go, and the start of their folders' names.
    const std::string& TempFolder() const { return m_strTempFolder; }
    std::string RunFolderPrefix() const;

    // --- Companion hand-off (SessionCompanion.cpp) ---
    void AskCompanionForPort(int port);
    void ReturnPortToCompanion();

    // The run's flags by their familiar names (m_bUpdateArmed, m_bReadySeen), read from one state.
    bool IsArmed() const { return m_runState == RunState::Armed || m_runState == RunState::ReadySeen; }
    bool IsReadySeen() const { return m_runState == RunState::ReadySeen; }
    bool IsTransferring() const { return m_runState == RunState::Transferring; }
    bool IsIdle() const { return m_runState == RunState::Idle; }
    // The transfer's outcome is decided and recorded; only the box that tells it may be up.
    bool IsEnding() const { return m_runState == RunState::Ending; }
    const RunOutcome& Outcome() const { return m_outcome; }
    // Pages accepted so far and pages in all, of the last transfer.
    int PagesAccepted() const { return m_transfer.pagesAccepted; }
    int PageCount() const { return m_transfer.pageCount; }
    int PagesResent() const { return m_transfer.pagesResent; }
    // The last transfer's report; while it runs, the pages so far.
    const TransferReport& LastTransfer() const { return m_transfer; }
    // When the first page went out; the pace of the pages is measured from here.
    std::uint32_t PagesStartTick() const { return m_transfer.pagesStartTick; }
    // From the first page's start to the last page accepted, in ms.
    std::uint32_t PagesMs() const { return m_dwLastPageTick - m_transfer.pagesStartTick; }
    std::uint32_t BlinkTick() const { return m_dwBlinkTick; }
    bool IsBlinkOn() const { return m_bBlinkOn == 1; }
    bool IsPortOpen() const { return m_serial.IsOpen(); }
    int QueuedInput() { return m_serial.BytesAvailable(); }
    // The port lent by the companion; -1 for none.
    int BorrowedPort() const { return m_companionPort; }

    // --- The run record (SessionRecord.cpp) ---
    // A further file that each run's trace is written to as well; empty for none.
    void SetTracePath(const std::string& path) { m_extraTracePath = path; }
    const std::string& TracePath() const { return m_extraTracePath; }
    // Whether that file may take the trace; asked at start, once the firmware's name is known,
    // and again as the trace is written. A refused file gets no trace.
    TracePathProblem CheckTracePath() const;
    // Where the last run's record went; nothing written before the first run ends.
    const RecordResult& LastRecord() const { return m_recorder.Last(); }
    bool HasRecord() const { return !m_recorder.Last().historyPath.empty(); }
    // Whether the last run's failure box named its trace.
    bool TraceNamedInBox() const { return m_bTraceInBox; }

private:
    // --- The run (UpdateSession.cpp) ---
    void BeginSequence(int port);
    bool OpenPortForRun(int port);
    void CancelRun(const RunOutcome& outcome);
    // "<W", 200 ms, port closed, port buttons released, a borrowed port given back.
    void StopBaseLink() override;
    void CloseBaseLink();
    void FinishStop();
    void Blink();
    void CheckReady();
    bool CheckPortLost();
    void EndRun(const RunOutcome& outcome);
    // The firmware just copied into the page image against the package's checksum file.
    bool ImageMatchesPackage();

    // --- Handshake and page transfer (SessionTransfer.cpp) ---
    void RunTransfer();
    bool TransferFirmware();
    bool IsAbortRequested() const override { return m_bAbortRequested; }
    bool RecheckFirmwareFile() override;
    void StoreUpdatedPort(int port) override;
    void OnPageAccepted(const TransferReport& sofar) override;
    void OnOutcomeKnown(const TransferReport& report) override;
    void ShowProgress(platform::ProgressState state, int done, int total) override;
    void RequestAttention() override;
    void RedrawNow() override;
    void PaintAndHandleOneMessage() override;

    // --- What the run shows (SessionView.cpp): through the view, and into the trace ---
    void ShowStatus(StatusLine line, const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& caption, platform::MessageIcon icon) override;
    // A run's failure: the progress shows the error until its message is dismissed, then goes.
    void ShowFailure(const std::string& text, platform::MessageIcon icon) override;
    // Into the trace and the record; writes the record once the run's outcome is decided.
    bool RecordMessage(const std::string& text, const std::string& caption);

    // --- The run record (SessionRecord.cpp) ---
    void StartRecord(int port);
    std::string StateFolder() const;
    OwnFiles OwnFilesOfProgram() const;
    // Once the run has ended: as its handler is about to return, outside every wait, or as the
    // box that tells the run's end opens, so that the record does not wait for the user. True
    // when it was written now.
    bool WriteRecordIfDue();

    const platform::ProfileStore m_settings;
    const ProgramIdentity m_identity;
    UpdateView* m_view = nullptr;
    // Declared before the port: the port, closed as the session ends, still reports to it.
    RunRecorder m_recorder;
    CRS232 m_serial;
    std::string m_strProgramFolder;
    std::string m_strTempFolder;
    FirmwareDescription m_firmware;
    platform::RunFolder m_runFolder;  // the page image's folder, held while the image exists
    std::string m_pageImagePath;
    bool m_packageListed = false;  // a checksum file lists the firmware: checked at every Begin
    std::string m_packageSha256;   // the firmware's digest as the checksum file lists it
    std::string m_strWaitText;  // fixed: empty, so the result line shows nothing while armed
    // Armed waits for the ready byte; ReadySeen is still armed, with the transfer asked for.
    // Ending: the transfer is decided, and its last box may be up.
    enum class RunState { Idle, Armed, ReadySeen, Transferring, Ending };
    RunState m_runState = RunState::Idle;
    bool m_bAbortRequested = false;
    std::uint32_t m_dwBlinkTick = 0;
    int m_bBlinkOn = 0;
    int m_nPageSize = kPageSize;
    int m_companionPort = -1;
    int m_nPortInUse = -1;
    FailureKind m_pendingFailure = FailureKind::None;
    RunOutcome m_outcome;
    // The last transfer's report; while it runs, the pages so far.
    TransferReport m_transfer;
    std::uint32_t m_dwLastPageTick = 0;
    std::string m_extraTracePath;
    bool m_bTraceInBox = false;
};
