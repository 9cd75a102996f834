VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Ledger"
   ClientHeight    =   3600
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   5400
   LinkTopic       =   "Form1"
   ScaleHeight     =   3600
   ScaleWidth      =   5400
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdTransfer 
      Caption         =   "&Transfer"
      Height          =   375
      Left            =   4080
      TabIndex        =   3
      Top             =   3120
      Width           =   1215
   End
   Begin VB.TextBox txtAmount 
      Height          =   315
      Left            =   120
      TabIndex        =   2
      Text            =   "0.00"
      Top             =   3120
      Width           =   1335
   End
   Begin VB.ListBox lstAccounts 
      Height          =   2790
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   5175
   End
   Begin VB.Label lblStatus 
      Caption         =   "Ready"
      Height          =   255
      Left            =   1560
      TabIndex        =   1
      Top             =   3180
      Width           =   2415
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub Form_Load()
    RefreshList
End Sub

Private Sub Form_Unload(Cancel As Integer)
    If MsgBox("Save the ledger before closing?", vbYesNo + vbQuestion, _
              "Ledger") = vbYes Then
        gLedger.Save
    End If
End Sub

Private Sub RefreshList()
    Dim i As Long
    lstAccounts.Clear
    For i = 1 To gLedger.Count
        lstAccounts.AddItem gLedger.Item(i).Describe
    Next
    lblStatus.Caption = gLedger.Count & " accounts"
End Sub

Private Sub cmdTransfer_Click()
    Dim cAmount As Currency
    If Not IsNumeric(txtAmount.Text) Then
        Beep
        Exit Sub
    End If
    cAmount = CCur(txtAmount.Text)
    gLedger.Transfer 1, 2, cAmount
    RefreshList
End Sub

Private Sub txtAmount_GotFocus()
    txtAmount.SelStart = 0
    txtAmount.SelLength = Len(txtAmount.Text)
End Sub
