VERSION 5.00
Begin VB.UserControl ctlGauge 
   ClientHeight    =   480
   ClientLeft      =   0
   ClientTop       =   0
   ClientWidth     =   2400
   ScaleHeight     =   480
   ScaleWidth      =   2400
   Begin VB.Label lblValue 
      Caption         =   "0"
      Height          =   255
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   2175
   End
End
Attribute VB_Name = "ctlGauge"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = True
Attribute VB_PredeclaredId = False
Attribute VB_Exposed = False
Option Explicit

' The control reports failures through an event and keeps the last one.
Public Event Error(ByVal Number As Long, ByVal Description As String)

Private mValue As Long
Private mError As Long

Public Property Get Error() As Long
    Error = mError
End Property

Public Property Let Error(ByVal NewError As Long)
    mError = NewError
    If NewError <> 0 Then RaiseEvent Error(NewError, "gauge")
    PropertyChanged "Error"
End Property

Public Property Get Value() As Long
    Value = mValue
End Property

Public Property Let Value(ByVal NewValue As Long)
    If NewValue < 0 Then
        Error = 380
        Exit Property
    End If
    mValue = NewValue
    lblValue.Caption = CStr(mValue)
    PropertyChanged "Value"
End Property

Private Sub UserControl_InitProperties()
    mValue = 0
End Sub

Private Sub UserControl_ReadProperties(PropBag As PropertyBag)
    mValue = PropBag.ReadProperty("Value", 0)
End Sub

Private Sub UserControl_WriteProperties(PropBag As PropertyBag)
    Call PropBag.WriteProperty("Value", mValue, 0)
End Sub
