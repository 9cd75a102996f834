VERSION 5.00
Begin VB.Form frmStock 
   Caption         =   "Stockroom"
   ClientHeight    =   3015
   ClientLeft      =   60
   ClientTop       =   345
   ClientWidth     =   4680
   LinkTopic       =   "Form1"
   ScaleHeight     =   3015
   ScaleWidth      =   4680
   StartUpPosition =   3  'Windows Default
   Begin VB.CommandButton cmdCount 
      Caption         =   "&Count"
      Height          =   375
      Left            =   3360
      TabIndex        =   1
      Top             =   2520
      Width           =   1215
   End
   Begin VB.TextBox txtName 
      Height          =   285
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   4455
   End
End
Attribute VB_Name = "frmStock"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdCount_Click()
	Dim n As Long
	n = StockLevel(txtName.Text)
	If n = 0 Then
		MsgBox "None left of " & txtName.Text, vbExclamation
	Else
		MsgBox CStr(n) & " left", vbInformation
	End If
End Sub

Private Sub Form_Load()
	Caption = "Stockroom " & App.Major & "." & App.Minor
End Sub

Private Sub txtName_KeyPress(KeyAscii As Integer)
	If KeyAscii = 13 Then cmdCount_Click: KeyAscii = 0
End Sub
