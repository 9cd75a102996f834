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
' The inserted code calls this form by name: AddCall and RemoveLastCall keep a
' call stack, the four Add... members hand over the names and values of the
' failing procedure's arguments and local variables, and DysplayMessage writes
' the error report to <program>.ErrorLog.txt beside the program, shows it and
' returns the user's answer (vbAbort, vbRetry or vbIgnore).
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

'------------------------------------------------------------------------------
' Recording members, called by the inserted code
'------------------------------------------------------------------------------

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
    Dim i As Long

    ' Copy the error first: loading the form and every statement below may
    ' reset Err and Erl.
    lNumber = Err.Number
    sDescription = Err.Description
    sSource = Err.Source
    lLine = Erl
    lLastDllError = Err.LastDllError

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
    cLines.Add Space$(8) & "Description: " & sDescription
    cLines.Add Space$(8) & "Source: " & sSource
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
    WriteErrorLog sReport
    txtOutput.Text = sReport

    EmptyCollection m_ArgumentsNames
    EmptyCollection m_ArgumentsValues
    EmptyCollection m_VariablesNames
    EmptyCollection m_VariablesValues
    EmptyCollection m_CallStack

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
' left out of the element list.
Private Sub DumpValue(ByVal Lines As Collection, ByVal sName As String, Optional Value As Variant)
    Dim sList As String
    Dim lLower As Long
    Dim lUpper As Long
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
        For i = lLower To lUpper
            sList = sList & IIf(Len(sList) > 0, " , ", "") & Value(i)
        Next
        Lines.Add Space$(12) & sName & "() = (" & sList & ")"
    Else
        Lines.Add Space$(12) & sName & " = " & Value
    End If
End Sub

Private Sub EmptyCollection(ByVal List As Collection)
    Dim i As Long
    If List Is Nothing Then Exit Sub
    For i = List.Count To 1 Step -1
        List.Remove i
    Next
End Sub

Private Function JoinLines(ByVal Lines As Collection) As String
    Dim sText As String
    Dim i As Long
    For i = 1 To Lines.Count
        sText = sText & Lines(i)
        If i < Lines.Count Then sText = sText & vbCrLf
    Next
    JoinLines = sText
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
