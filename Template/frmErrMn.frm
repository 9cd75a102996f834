VERSION 5.00
Begin VB.Form frmErrMn 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "Run-Time Error"
   ClientHeight    =   5775
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   6570
   LinkTopic       =   "frmErrMn"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   5775
   ScaleWidth      =   6570
   ShowInTaskbar   =   0   'False
   StartUpPosition =   1  'CenterOwner
   Begin VB.PictureBox imgPowered 
      Appearance      =   0  'Flat
      AutoRedraw      =   -1  'True
      BackColor       =   &H8000000F&
      BorderStyle     =   0  'None
      ForeColor       =   &H80000012&
      Height          =   480
      Left            =   720
      ScaleHeight     =   480
      ScaleWidth      =   2100
      TabIndex        =   6
      TabStop         =   0   'False
      ToolTipText     =   "Tarnwick home page"
      Top             =   5160
      Width           =   2100
   End
   Begin VB.CommandButton cmdCommands 
      Caption         =   "C"
      Height          =   375
      Index           =   3
      Left            =   6000
      TabIndex        =   4
      ToolTipText     =   "Copy"
      Top             =   5280
      Width           =   375
   End
   Begin VB.CommandButton cmdCommands 
      Caption         =   "&Ignore"
      Height          =   375
      Index           =   2
      Left            =   4920
      TabIndex        =   3
      Top             =   5280
      Width           =   855
   End
   Begin VB.CommandButton cmdCommands 
      Caption         =   "&Retry"
      Height          =   375
      Index           =   1
      Left            =   3960
      TabIndex        =   2
      Top             =   5280
      Width           =   855
   End
   Begin VB.CommandButton cmdCommands 
      Cancel          =   -1  'True
      Caption         =   "&Abort"
      Height          =   375
      Index           =   0
      Left            =   3000
      TabIndex        =   1
      Top             =   5280
      Width           =   855
   End
   Begin VB.TextBox txtOutput 
      BackColor       =   &H8000000F&
      BeginProperty Font 
         Name            =   "Courier New"
         Size            =   8.25
         Charset         =   0
         Weight          =   400
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   4935
      Left            =   720
      Locked          =   -1  'True
      MultiLine       =   -1  'True
      ScrollBars      =   3  'Both
      TabIndex        =   0
      Top             =   120
      Width           =   5655
   End
   Begin VB.PictureBox imgNotify 
      Appearance      =   0  'Flat
      AutoRedraw      =   -1  'True
      BackColor       =   &H8000000F&
      BorderStyle     =   0  'None
      ForeColor       =   &H80000008&
      Height          =   480
      Left            =   120
      ScaleHeight     =   480
      ScaleWidth      =   480
      TabIndex        =   5
      TabStop         =   0   'False
      Top             =   120
      Width           =   480
   End
End
Attribute VB_Name = "frmErrMn"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
'------------------------------------------------------------------------------
' frmErrMn - run-time support for the error handling that Tarnwick inserts.
'
' The inserted code calls this form by name: EnterCall pushes a call stack
' entry that the returned clsErrMnCall object removes when the procedure is
' left, the four Add... members hand over the names and values of the failing
' procedure's arguments and local variables, and DysplayMessage writes the
' error report to <program>.ErrorLog.txt beside the program, then either shows
' it and returns the user's answer (vbAbort, vbRetry or vbIgnore) or, in a
' program nobody watches, raises the error again to the caller.
' (AddCall and RemoveLastCall serve code instrumented by earlier versions.)
'
' Nothing in this form may disturb the error it reports: the recording members
' and the form's load handler use no On Error statement, and DysplayMessage
' copies Err and Erl before it does anything else.
'------------------------------------------------------------------------------
Option Explicit

Private Declare Function ShellExecute Lib "shell32.dll" Alias "ShellExecuteA" _
    (ByVal hwnd As Long, ByVal lpOperation As String, ByVal lpFile As String, _
     ByVal lpParameters As String, ByVal lpDirectory As String, _
     ByVal nShowCmd As Long) As Long
Private Declare Function LoadIcon Lib "user32" Alias "LoadIconA" _
    (ByVal hInstance As Long, ByVal lpIconName As Long) As Long
Private Declare Function DrawIcon Lib "user32" _
    (ByVal hdc As Long, ByVal x As Long, ByVal y As Long, ByVal hIcon As Long) As Long
Private Declare Function LoadCursor Lib "user32" Alias "LoadCursorA" _
    (ByVal hInstance As Long, ByVal lpCursorName As Long) As Long
Private Declare Function SetCursor Lib "user32" (ByVal hCursor As Long) As Long

Private Const HOME_PAGE As String = "https://tarnwick.example.org"
' How a handled error is answered. False: the Run-Time Error dialog asks the
' user. True: the report is logged and the error raised again to the caller,
' for programs that nobody watches (ActiveX DLLs and EXEs, services), where a
' modal dialog would hang the program. Tarnwick sets it when it instruments
' the project, from the project's type and its ErrorMode option. A program
' built for unattended execution always raises.
Private Const RAISE_ERRORS As Boolean = False
' Each dumped value is cut short so that a report stays small and is built
' in time proportional to its size: arrays after MAX_ELEMENTS elements, texts
' after MAX_CHARS characters, with the number of the ones left out.
Private Const MAX_ELEMENTS As Long = 50
Private Const MAX_CHARS As Long = 500
Private Const IDI_HAND As Long = 32513
Private Const IDC_HAND As Long = 32649
Private Const SW_SHOWNORMAL As Long = 1

' State, in this order: the four dumps of the failing procedure, the answer of
' the last closed report, and the call stack (oldest entry first).
Private m_ArgumentsNames As Collection
Private m_ArgumentsValues As Collection
Private m_VariablesNames As Collection
Private m_VariablesValues As Collection
Private m_Answer As Integer
Private m_CallStack As Collection

' The error last raised again to the caller, the depth of the call stack then,
' and the procedures whose handlers it went through ("|Module.Title|" each).
' The handlers of the callers meet it again on its way up: it was logged
' where it happened and is only passed on. The same error met again in a
' procedure it already went through is a new one; so is every error after a
' procedure was entered (EnterCall).
Private m_Raised As Boolean
Private m_RaisedNumber As Long
Private m_RaisedSource As String
Private m_RaisedDescription As String
Private m_RaisedDepth As Long
Private m_RaisedThrough As String

'------------------------------------------------------------------------------
' Recording members, called by the inserted code
'------------------------------------------------------------------------------

' Pushes an entry and returns the object that removes it: the entry block
' keeps it in a local variable, which VB releases whichever way the procedure
' is left (clsErrMnCall's Class_Terminate calls LeaveCall).
Public Function EnterCall(ByRef CallName As String) As clsErrMnCall
    Dim oCall As clsErrMnCall
    Set oCall = New clsErrMnCall
    oCall.Depth = CallStack.Count
    CallStack.Add CallName
    m_Raised = False
    Set EnterCall = oCall
End Function

' Cuts the call stack back to Depth entries. It runs while an error may be on
' its way to the caller: no error trap of its own, nothing that can fail.
Public Sub LeaveCall(ByVal Depth As Long)
    Dim lCount As Long
    If m_CallStack Is Nothing Then Exit Sub
    For lCount = m_CallStack.Count To Depth + 1 Step -1
        m_CallStack.Remove lCount
    Next
End Sub

Public Sub AddCall(ByRef CallName As String)
    CallStack.Add CallName
End Sub

Public Sub RemoveLastCall()
    Dim lCount As Long
    lCount = CallStack.Count
    If lCount > 0 Then CallStack.Remove lCount
End Sub

' Each of the four Add... members replaces its list by a new one that holds
' copies of the given values, in order. (A ParamArray cannot be handed on to a
' helper, hence the four loops.)
Public Sub AddArgumentsNames(ParamArray Names() As Variant)
    Dim i As Long
    Set m_ArgumentsNames = New Collection
    For i = LBound(Names) To UBound(Names)
        m_ArgumentsNames.Add Names(i)
    Next
End Sub

Public Sub AddArgumentsValues(ParamArray Values() As Variant)
    Dim i As Long
    Set m_ArgumentsValues = New Collection
    For i = LBound(Values) To UBound(Values)
        m_ArgumentsValues.Add Values(i)
    Next
End Sub

Public Sub AddVariablesNames(ParamArray Names() As Variant)
    Dim i As Long
    Set m_VariablesNames = New Collection
    For i = LBound(Names) To UBound(Names)
        m_VariablesNames.Add Names(i)
    Next
End Sub

Public Sub AddVariablesValues(ParamArray Values() As Variant)
    Dim i As Long
    Set m_VariablesValues = New Collection
    For i = LBound(Values) To UBound(Values)
        m_VariablesValues.Add Values(i)
    Next
End Sub

'------------------------------------------------------------------------------
' The report
'------------------------------------------------------------------------------

Public Function DysplayMessage(ByRef ModuleName As String, ByRef ProcTitle As String) As Integer
    Dim lNumber As Long
    Dim sDescription As String
    Dim sSource As String
    Dim lLine As Long
    Dim lLastDllError As Long
    Dim cLines As Collection
    Dim sReport As String
    Dim bRaise As Boolean
    Dim bPassedOn As Boolean
    Dim sHere As String
    Dim i As Long

    ' Copy the error first: loading the form and every statement below may
    ' reset Err and Erl.
    lNumber = Err.Number
    sDescription = Err.Description
    sSource = Err.Source
    lLine = Erl
    lLastDllError = Err.LastDllError

    bRaise = RAISE_ERRORS Or App.UnattendedApp
    ' The error this form raised, met again in a caller's handler.
    sHere = "|" & ModuleName & "." & ProcTitle & "|"
    If bRaise And m_Raised Then
        bPassedOn = lNumber = m_RaisedNumber And sSource = m_RaisedSource And _
            sDescription = m_RaisedDescription And CallStack.Count <= m_RaisedDepth And _
            InStr(m_RaisedThrough, sHere) = 0
    End If

    Set cLines = New Collection
    cLines.Add ""
    cLines.Add String$(60, "-")
    cLines.Add ""
    cLines.Add "Runtime Error in Project:" & App.EXEName
    cLines.Add ""
    cLines.Add "On " & Now
    cLines.Add ""
    cLines.Add "Begin Details"
    cLines.Add ""
    cLines.Add Space$(4) & "Error Details:"
    cLines.Add Space$(8) & "Number: " & lNumber
    cLines.Add Space$(8) & "Description: " & Escaped(sDescription)
    cLines.Add Space$(8) & "Source: " & Escaped(sSource)
    If lLine <> 0 Then cLines.Add Space$(8) & "Line of Procedure: " & lLine
    cLines.Add Space$(8) & "LastDllError: " & lLastDllError
    cLines.Add ""
    cLines.Add Space$(4) & "Procedure [" & ProcTitle & "] in Module [" & ModuleName & "]"
    If ArgumentsNames.Count > 0 Then
        cLines.Add ""
        cLines.Add Space$(8) & "Arguments:"
        For i = 1 To ArgumentsNames.Count
            DumpValue cLines, CStr(ArgumentsNames.Item(i)), ArgumentsValues.Item(i)
        Next
    End If
    If VariablesNames.Count > 0 Then
        cLines.Add ""
        cLines.Add Space$(8) & "Variables:"
        For i = 1 To VariablesNames.Count
            DumpValue cLines, CStr(VariablesNames.Item(i)), VariablesValues.Item(i)
        Next
    End If
    If CallStack.Count > 0 Then
        cLines.Add ""
        cLines.Add Space$(8) & "Call Stack:"
        For i = 1 To CallStack.Count
            cLines.Add Space$(12) & ">" & CallStack.Item(i)
        Next
    End If
    cLines.Add ""
    cLines.Add "End Details"
    cLines.Add String$(60, "-")
    cLines.Add ""

    sReport = JoinLines(cLines)
    If Not bPassedOn Then WriteErrorLog sReport

    ' The call stack stays: the procedures on it are still running, and each
    ' removes its own entry when it is left.
    EmptyCollection m_ArgumentsNames
    EmptyCollection m_ArgumentsValues
    EmptyCollection m_VariablesNames
    EmptyCollection m_VariablesValues

    If bRaise Then
        ' No dialog: the error goes on to the caller as it came, after the
        ' failing procedure's handler (this call's caller) is left.
        m_Raised = True
        m_RaisedNumber = lNumber
        m_RaisedSource = sSource
        m_RaisedDescription = sDescription
        m_RaisedDepth = CallStack.Count
        If Not bPassedOn Then m_RaisedThrough = vbNullString
        m_RaisedThrough = m_RaisedThrough & sHere
        Err.Raise lNumber, sSource, sDescription
    End If

    txtOutput.Text = sReport
    Beep
    If Not Me.Visible Then Me.Show vbModal
    If m_Answer = vbAbort Then ExitProgram
    DysplayMessage = m_Answer
End Function

' Abort means the user gives up on the program. The failing procedure would
' otherwise run on to its End line with the error unhandled, so the program is
' ended here: every form is unloaded first, newest first, so that their Unload
' handlers can still save what they must; then End stops the program at once.
Public Sub ExitProgram()
    Dim i As Integer
    For i = Forms.Count - 1 To 0 Step -1
        Unload Forms(i)
    Next
    End
End Sub

'------------------------------------------------------------------------------
' Helpers
'------------------------------------------------------------------------------

' The lists are created empty on first use, so reading one never fails.
Private Property Get ArgumentsNames() As Collection
    If m_ArgumentsNames Is Nothing Then Set m_ArgumentsNames = New Collection
    Set ArgumentsNames = m_ArgumentsNames
End Property

Private Property Get ArgumentsValues() As Collection
    If m_ArgumentsValues Is Nothing Then Set m_ArgumentsValues = New Collection
    Set ArgumentsValues = m_ArgumentsValues
End Property

Private Property Get VariablesNames() As Collection
    If m_VariablesNames Is Nothing Then Set m_VariablesNames = New Collection
    Set VariablesNames = m_VariablesNames
End Property

Private Property Get VariablesValues() As Collection
    If m_VariablesValues Is Nothing Then Set m_VariablesValues = New Collection
    Set VariablesValues = m_VariablesValues
End Property

Private Property Get CallStack() As Collection
    If m_CallStack Is Nothing Then Set m_CallStack = New Collection
    Set CallStack = m_CallStack
End Property

' Appends at most one report line for a name and its value. Never fails: a
' value without a text form gives no line, an array element without one is
' left out of the element list. Only the first MAX_ELEMENTS elements of an
' array are read, and the list is joined in one buffer, so a large array (a
' Byte() buffer) costs no more than a small one.
Private Sub DumpValue(ByVal Lines As Collection, ByVal sName As String, Optional Value As Variant)
    Dim sParts() As String
    Dim sElement As String
    Dim sList As String
    Dim lLower As Long
    Dim lUpper As Long
    Dim lLast As Long
    Dim lCount As Long
    Dim i As Long

    On Error Resume Next
    If IsMissing(Value) Then
        Lines.Add Space$(12) & sName & ": Missing"
        Exit Sub
    End If
    If IsArray(Value) Then
        ' An array that was never dimensioned has no bounds: it shows as ().
        lLower = 0
        lUpper = -1
        lLower = LBound(Value)
        lUpper = UBound(Value)
        lLast = lUpper
        If lUpper - lLower >= MAX_ELEMENTS Then lLast = lLower + MAX_ELEMENTS - 1
        If lLast >= lLower Then ReDim sParts(0 To lLast - lLower)
        For i = lLower To lLast
            Err.Clear
            sElement = Shown(Value(i))
            ' Empty elements before the first other one get no separator.
            If Err.Number = 0 And (lCount > 0 Or Len(sElement) > 0) Then
                sParts(lCount) = sElement
                lCount = lCount + 1
            End If
        Next
        If lCount > 0 Then sList = JoinParts(sParts, 0, lCount - 1, " , ")
        If lUpper > lLast Then
            If Len(sList) > 0 Then sList = sList & " "
            sList = sList & "... (" & (lUpper - lLast) & " more)"
        End If
        Lines.Add Space$(12) & sName & "() = (" & sList & ")"
    Else
        Lines.Add Space$(12) & sName & " = " & Shown(Value)
    End If
End Sub

' The text form of a value as the report shows it: at most MAX_CHARS
' characters, then "... (K more)"; escaped, so that it stays on its line.
' Fails for a value without a text form (an object without a default value,
' an error value): the caller then leaves it out.
Private Function Shown(ByRef Value As Variant) As String
    Dim sText As String
    sText = "" & Value
    If Len(sText) > MAX_CHARS Then
        Shown = Escaped(Left$(sText, MAX_CHARS)) & "... (" & (Len(sText) - MAX_CHARS) & " more)"
    Else
        Shown = Escaped(sText)
    End If
End Function

' A text with its control characters and the escape character written as
' \r (CR), \n (LF), \t (tab), \xHH (any other below 32) and \\ (the backslash
' itself), so that a value holding line breaks cannot pass for further lines
' of the report.
Private Function Escaped(ByRef sText As String) As String
    Dim sParts() As String
    Dim bAny As Boolean
    Dim lCode As Long
    Dim i As Long

    If Len(sText) = 0 Then Exit Function
    ReDim sParts(1 To Len(sText))
    For i = 1 To Len(sText)
        sParts(i) = Mid$(sText, i, 1)
        lCode = AscW(sParts(i))
        If lCode = 92 Then
            sParts(i) = "\\"
            bAny = True
        ElseIf lCode = 13 Then
            sParts(i) = "\r"
            bAny = True
        ElseIf lCode = 10 Then
            sParts(i) = "\n"
            bAny = True
        ElseIf lCode = 9 Then
            sParts(i) = "\t"
            bAny = True
        ElseIf lCode >= 0 And lCode < 32 Then
            sParts(i) = "\x" & Right$("0" & Hex$(lCode), 2)
            bAny = True
        End If
    Next
    If bAny Then
        Escaped = JoinParts(sParts, 1, Len(sText), vbNullString)
    Else
        Escaped = sText
    End If
End Function

Private Sub EmptyCollection(ByVal List As Collection)
    Dim i As Long
    If List Is Nothing Then Exit Sub
    For i = List.Count To 1 Step -1
        List.Remove i
    Next
End Sub

' Joined in one buffer: a deep call stack makes many lines.
Private Function JoinLines(ByVal Lines As Collection) As String
    Dim sLines() As String
    Dim vLine As Variant
    Dim i As Long
    If Lines.Count = 0 Then Exit Function
    ReDim sLines(1 To Lines.Count)
    For Each vLine In Lines
        i = i + 1
        sLines(i) = vLine
    Next
    JoinLines = JoinParts(sLines, 1, Lines.Count, vbCrLf)
End Function

' sParts(lFirst) to sParts(lLast) joined by sSeparator, written into one
' buffer of the final length (VB5 has no Join): time in proportion to the
' length of the result.
Private Function JoinParts(sParts() As String, ByVal lFirst As Long, ByVal lLast As Long, _
    ByVal sSeparator As String) As String
    Dim sOut As String
    Dim lSize As Long
    Dim lAt As Long
    Dim i As Long

    If lLast < lFirst Then Exit Function
    For i = lFirst To lLast
        lSize = lSize + Len(sParts(i))
    Next
    lSize = lSize + (lLast - lFirst) * Len(sSeparator)
    sOut = Space$(lSize)
    lAt = 1
    For i = lFirst To lLast
        If i > lFirst And Len(sSeparator) > 0 Then
            Mid$(sOut, lAt, Len(sSeparator)) = sSeparator
            lAt = lAt + Len(sSeparator)
        End If
        If Len(sParts(i)) > 0 Then
            Mid$(sOut, lAt, Len(sParts(i))) = sParts(i)
            lAt = lAt + Len(sParts(i))
        End If
    Next
    JoinParts = sOut
End Function

' Appends the report to the error log beside the program. Best effort: a
' folder without write access or a locked file leaves the log as it was.
Private Sub WriteErrorLog(ByVal sText As String)
    Dim sPath As String
    Dim iFile As Integer

    On Error Resume Next
    sPath = App.Path
    If Right$(sPath, 1) <> "\" Then sPath = sPath & "\"
    sPath = sPath & App.EXEName & ".ErrorLog.txt"
    iFile = FreeFile
    Open sPath For Binary Access Read Write As #iFile
    Seek #iFile, LOF(iFile) + 1
    Put #iFile, , sText
    Close #iFile
End Sub

'------------------------------------------------------------------------------
' The dialog
'------------------------------------------------------------------------------

Private Sub Form_Load()
    ' The pictures are drawn rather than stored, so that the form needs no
    ' binary .frx file beside it.
    DrawIcon imgNotify.hdc, 0, 0, LoadIcon(0, IDI_HAND)
    imgNotify.Refresh
    imgPowered.FontBold = True
    imgPowered.CurrentX = 0
    imgPowered.CurrentY = 60
    imgPowered.Print "Powered by Tarnwick"
    imgPowered.Refresh
End Sub

' The close box answers like Ignore: the program goes on after the failing
' statement, which is the least surprising outcome for a window that was
' merely closed.
Private Sub Form_QueryUnload(Cancel As Integer, UnloadMode As Integer)
    If UnloadMode = vbFormControlMenu Then m_Answer = vbIgnore
End Sub

Private Sub cmdCommands_Click(Index As Integer)
    Select Case Index
    Case 0, 1, 2
        m_Answer = Index + vbAbort
        Unload Me
    Case 3
        Clipboard.Clear
        Clipboard.SetText txtOutput.Text, vbCFText
    End Select
End Sub

Private Sub imgPowered_Click()
    On Error Resume Next
    ShellExecute Me.hwnd, "open", HOME_PAGE, vbNullString, vbNullString, SW_SHOWNORMAL
End Sub

Private Sub imgPowered_MouseMove(Button As Integer, Shift As Integer, x As Single, y As Single)
    SetCursor LoadCursor(0, IDC_HAND)
End Sub
