// Module Basis: the installer's one window, TForm1, with its controls at their design
// places and its event handlers. The handlers only dispatch: the screens, the help
// pages, the folder entry and the wizard's actions are free functions beside this file.
#pragma once
#include "platform/vcl/vcl.h"

class TForm1 : public TForm {
 public:
  TForm1();

  TImage* Image1;
  TLabel* Label1;
  TEdit* Edit1;
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TButton* Button4;
  TButton* Button5;
  TButton* Button6;
  TOpenDialog* OpenDialog1;
  TTimer* Timer1;

  void FormCreate(TObject* sender);
  void FormClose(TObject* sender, TCloseAction& action);
  void Button1Click(TObject* sender);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void Button4Click(TObject* sender);
  void Button5Click(TObject* sender);
  void Button6Click(TObject* sender);
  void OpenDialog1CanClose(TObject* sender, bool& canClose);
  void OpenDialog1Close(TObject* sender);
  void Edit1Change(TObject* sender);
  void Timer1Timer(TObject* sender);
};

extern TForm1* Form1;
