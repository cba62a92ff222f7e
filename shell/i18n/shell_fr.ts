<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
</context>
<context>
    <name>Accessible</name>
    <message>
        <source>Desktop</source>
        <translation>Bureau</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Printer</source>
        <translation>Imprimante</translation>
    </message>
    <message>
        <source>Company</source>
        <translation>Compagnie</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Find an option</source>
        <translation>Trouver une option</translation>
    </message>
    <message>
        <source>Status bar</source>
        <translation>Barre d&apos;état</translation>
    </message>
    <message>
        <source>Find (Ctrl+K)</source>
        <translation>Trouver (Ctrl+K)</translation>
    </message>
</context>
<context>
    <name>Apmenu</name>
    <message>
        <source>&amp;File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>Ar_PopupMenu</name>
    <message>
        <source>Procedures</source>
        <translation>Procedures</translation>
    </message>
</context>
<context>
    <name>Armenu</name>
    <message>
        <source>&amp;File</source>
        <translation>Fichier</translation>
    </message>
</context>
<context>
    <name>CompPasswd_frm</name>
    <message>
        <source>Password Dialog</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Entrez le mot de passe</translation>
    </message>
    <message>
        <source>The company %1 has a password of its own.</source>
        <translation>La compagnie %1 a son propre mot de passe.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Error_Messages</name>
    <message>
        <source>Can not load the image</source>
        <translation>Impossible d&apos;utiliser cette image</translation>
    </message>
    <message>
        <source>This Shortcut already exists on the desktop</source>
        <translation>Ce Raccourci exist déjà sur le bureau</translation>
    </message>
    <message>
        <source>You do not have access to this option</source>
        <translation>Vous n&apos;avez pas accès à cette option</translation>
    </message>
    <message>
        <source> (ar)</source>
        <translation> (car)</translation>
    </message>
    <message>
        <source> (ap)</source>
        <translation> (cap)</translation>
    </message>
    <message>
        <source> (gl)</source>
        <translation> (gl)</translation>
    </message>
    <message>
        <source> (sys)</source>
        <translation> (sys)</translation>
    </message>
    <message>
        <source> (tb)</source>
        <translation> (tb)</translation>
    </message>
    <message>
        <source> (pa)</source>
        <translation> (pa)</translation>
    </message>
</context>
<context>
    <name>Get_password</name>
    <message>
        <source>Your Password</source>
        <translation>Entrez votre mot de passe</translation>
    </message>
    <message>
        <source>Enter your password here</source>
        <translation>Entrez votre mot de passe ici</translation>
    </message>
    <message>
        <source>Welcome to Tessellan.  To continue, please enter your personal password.  The password can contain any combination of letters and/or numbers.  You will be prompted for your password every time you attempt to enter Tessellan so please keep it available for easy reference.  This message will not appear the next time you access Tessellan.</source>
        <translation>Bienvenue  à Tessellan.  Pour continuer, entrez votre mot de passe personnel.  Le mot de passe peut contenir une combinaison de lettres et de chiffres.  Le mot de passe vous sera demandé à chaque fois que vous allez entrer dans Tessellan.  Donc, gardez-le disponible comme référence.  Ce tableau ne vous sera pas présenté à votre prochaine entrée dans Tessellan.</translation>
    </message>
    <message>
        <source>Another user already has this password; choose another one.</source>
        <translation>Un autre usager a déjà ce mot de passe; choisissez-en un autre.</translation>
    </message>
    <message>
        <source>Enter it again</source>
        <translation>Entrez-le de nouveau</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>The two passwords differ. Type the same password twice.</source>
        <translation>Les deux mots de passe diffèrent. Tapez deux fois le même mot de passe.</translation>
    </message>
</context>
<context>
    <name>Glmenu</name>
    <message>
        <source>File</source>
        <translation>&amp;Fichier</translation>
    </message>
</context>
<context>
    <name>Hint</name>
    <message>
        <source>The module whose menus are shown</source>
        <translation>Le module dont les menus sont affichés</translation>
    </message>
    <message>
        <source>The printer that reports are printed on</source>
        <translation>L&apos;imprimante où les rapports sont imprimés</translation>
    </message>
    <message>
        <source>The company whose books you work in</source>
        <translation>La compagnie dont vous tenez les livres</translation>
    </message>
    <message>
        <source>The language of the desktop and its options</source>
        <translation>La langue du bureau et de ses options</translation>
    </message>
    <message>
        <source>Find an option by words of its name or by its code (Ctrl+K)</source>
        <translation>Trouver une option par des mots de son nom ou par son code (Ctrl+K)</translation>
    </message>
</context>
<context>
    <name>Login</name>
    <message>
        <source>Every session of this installation is in use by another running Tessellan. Close one of them, then start Tessellan again.</source>
        <translation>Toutes les sessions de cette installation sont utilisées par d&apos;autres Tessellan en marche. Fermez-en une, puis redémarrez Tessellan.</translation>
    </message>
    <message>
        <source>The data folder %1 (%2) cannot be written, so Tessellan cannot open a session in it. Ask for write access to that folder, then start Tessellan again.</source>
        <translation>Le dossier de données %1 (%2) n&apos;est pas accessible en écriture; Tessellan ne peut donc pas y ouvrir de session. Demandez l&apos;accès en écriture à ce dossier, puis redémarrez Tessellan.</translation>
    </message>
    <message>
        <source>This installation has no users: the user table %1 (%2) is missing, empty or holds no user, so nobody can log in. Run the set-up program (tessellan-setup) to repair the installation.</source>
        <translation>Cette installation n&apos;a aucun usager : la table des usagers %1 (%2) est absente, vide ou ne contient aucun usager, donc personne ne peut ouvrir de session. Lancez le programme d&apos;installation (tessellan-setup) pour réparer l&apos;installation.</translation>
    </message>
    <message>
        <source>The users table %1 (%2) is in use by another program; try again.</source>
        <translation>La table des usagers %1 (%2) est utilisée par un autre programme ; réessayez.</translation>
    </message>
    <message>
        <source>The data folder %1 (%2) is on a network file system (%3). The SQLite backend serves one workstation at a time: several workstations sharing this folder can lose or damage entries. For several workstations, use the PostgreSQL backend.</source>
        <translation>Le dossier de données %1 (%2) est sur un système de fichiers réseau (%3). Le moteur SQLite ne sert qu&apos;un poste de travail à la fois : plusieurs postes qui partagent ce dossier peuvent perdre ou endommager des écritures. Pour plusieurs postes de travail, utilisez le moteur PostgreSQL.</translation>
    </message>
    <message>
        <source>The installation in the data folder %1 is unfinished: its set-up was interrupted, and the next set-up builds it again from scratch, so nothing can be entered in it. Finish it first: tessellan-setup --if-missing --data-folder &apos;%1&apos;</source>
        <translation>L&apos;installation du dossier de données %1 est inachevée : sa mise en place a été interrompue, et la prochaine la refait entièrement, donc rien ne peut y être saisi. Terminez-la d&apos;abord : tessellan-setup --if-missing --data-folder &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The installation in the data folder %1 is unfinished: a copy into it from %2 was interrupted, and the next copy makes it again from scratch, so nothing can be entered in it. Finish the copy first: tessellan-setup --data-folder &apos;%2&apos; --copy-to &apos;%1&apos;</source>
        <translation>L&apos;installation du dossier de données %1 est inachevée : une copie de %2 vers ce dossier a été interrompue, et la prochaine copie la refait entièrement, donc rien ne peut y être saisi. Terminez d&apos;abord la copie : tessellan-setup --data-folder &apos;%2&apos; --copy-to &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Quit the application</source>
        <translation>Quitter l&apos;application</translation>
    </message>
    <message>
        <source>The version of Tessellan</source>
        <translation>La version de Tessellan</translation>
    </message>
</context>
<context>
    <name>MenuFrame</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>Raccourci</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Transactions</source>
        <translation>&amp;Transactions</translation>
    </message>
    <message>
        <source>&amp;Reports</source>
        <translation>&amp;Rapports</translation>
    </message>
    <message>
        <source>&amp;Procedures</source>
        <translation>&amp;Procédures</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Help topics</source>
        <translation>Liste de A à Z</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Transactions</source>
        <translation>Transactions</translation>
    </message>
    <message>
        <source>Reports</source>
        <translation>Rapports</translation>
    </message>
    <message>
        <source>Procedures</source>
        <translation>Procédures</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source>Delete Shortcut</source>
        <translation>Détruire raccourci</translation>
    </message>
    <message>
        <source>Enlarge</source>
        <translation>Agrandir</translation>
    </message>
    <message>
        <source>Reduce</source>
        <translation>Réduire</translation>
    </message>
    <message>
        <source>Print list</source>
        <translation>Imprimer la liste</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Fermer la session</translation>
    </message>
</context>
<context>
    <name>MenuHint</name>
    <message>
        <source>Maintenance of the module&apos;s files</source>
        <translation>Maintenance des fichiers du module</translation>
    </message>
    <message>
        <source>Entries of the module</source>
        <translation>Saisies du module</translation>
    </message>
    <message>
        <source>Reports and lists of the module</source>
        <translation>Rapports et listes du module</translation>
    </message>
    <message>
        <source>Updates and period-end procedures of the module</source>
        <translation>Mises à jour et procédures de fin de période du module</translation>
    </message>
    <message>
        <source>Option %1, module %2</source>
        <translation>Option %1, module %2</translation>
    </message>
    <message>
        <source>Make this panel larger</source>
        <translation>Agrandir ce panneau</translation>
    </message>
    <message>
        <source>Make this panel smaller</source>
        <translation>Réduire ce panneau</translation>
    </message>
    <message>
        <source>The version of Tessellan</source>
        <translation>La version de Tessellan</translation>
    </message>
    <message>
        <source>Put a shortcut to an option on the desktop</source>
        <translation>Placer sur le bureau un raccourci vers une option</translation>
    </message>
    <message>
        <source>Change the desktop&apos;s picture, or this icon&apos;s caption and picture</source>
        <translation>Changer l&apos;image du bureau, ou le titre et l&apos;image de cette icône</translation>
    </message>
    <message>
        <source>Shortcuts, log out and exit</source>
        <translation>Raccourcis, fin de session et sortie</translation>
    </message>
    <message>
        <source>Save the desktop and show the login again, for another user</source>
        <translation>Enregistrer le bureau et revenir à l&apos;ouverture de session, pour un autre usager</translation>
    </message>
    <message>
        <source>Save the desktop and end Tessellan</source>
        <translation>Enregistrer le bureau et quitter Tessellan</translation>
    </message>
    <message>
        <source>The help and the version of Tessellan</source>
        <translation>L&apos;aide et la version de Tessellan</translation>
    </message>
    <message>
        <source>Open the contents of the help</source>
        <translation>Ouvrir la table des matières de l&apos;aide</translation>
    </message>
    <message>
        <source>Remove this icon from the desktop</source>
        <translation>Retirer cette icône du bureau</translation>
    </message>
    <message>
        <source>Print the things to do and the open lists</source>
        <translation>Imprimer les choses à faire et les listes ouvertes</translation>
    </message>
</context>
<context>
    <name>ModuleBox</name>
    <message>
        <source>General ledger</source>
        <translation>Grand livre</translation>
    </message>
    <message>
        <source>Accounts receivable</source>
        <translation>Comptes clients</translation>
    </message>
    <message>
        <source>Accounts payable</source>
        <translation>Comptes fournisseurs</translation>
    </message>
    <message>
        <source>Time and Billing</source>
        <translation>Travaux en cours</translation>
    </message>
    <message>
        <source>System manager</source>
        <translation>Gestionnaire de système</translation>
    </message>
    <message>
        <source>Payroll</source>
        <translation>Paie</translation>
    </message>
</context>
<context>
    <name>OptionFinderDlg</name>
    <message>
        <source>Find an option</source>
        <translation>Trouver une option</translation>
    </message>
    <message>
        <source>Type words of the option or its code</source>
        <translation>Tapez des mots de l&apos;option ou son code</translation>
    </message>
    <message>
        <source>Option to find</source>
        <translation>Option à trouver</translation>
    </message>
    <message>
        <source>Option</source>
        <translation>Option</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>Module</translation>
    </message>
    <message>
        <source>Matching options</source>
        <translation>Options trouvées</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
</context>
<context>
    <name>PasswordDlg</name>
    <message>
        <source>Password Dialog</source>
        <translation>Mot de passe</translation>
    </message>
    <message>
        <source>Enter password:</source>
        <translation>Entrez votre mot de passe</translation>
    </message>
    <message>
        <source>Use Standard Desktop</source>
        <translation>Utiliser le bureau standard</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>PrinterBox</name>
    <message>
        <source>No printer: PDF only</source>
        <translation>Aucune imprimante : PDF seulement</translation>
    </message>
</context>
<context>
    <name>ReplaceDesktopDlg</name>
    <message>
        <source>Saved desktop</source>
        <translation>Bureau sauvegardé</translation>
    </message>
    <message>
        <source>Your saved desktop could not be restored in full at login. Replace it with the desktop as it is now? Keep leaves the saved desktop as it was.</source>
        <translation>Votre bureau sauvegardé n&apos;a pas pu être restauré en entier à l&apos;ouverture de session. Le remplacer par le bureau tel qu&apos;il est maintenant? Conserver laisse le bureau sauvegardé tel quel.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>Keep</source>
        <translation>Conserver</translation>
    </message>
</context>
<context>
    <name>TLogoAppForm</name>
    <message>
        <source>Welcome to Tessellan</source>
        <translation>Bienvenue à Tessellan</translation>
    </message>
    <message>
        <source>The connection to the database server was lost, and another workstation has taken this workstation&apos;s session meanwhile. Tessellan ends; start it again.</source>
        <translation>La connexion au serveur de base de données a été perdue, et un autre poste de travail a pris entre-temps la session de ce poste. Tessellan se termine; démarrez-le de nouveau.</translation>
    </message>
</context>
<context>
    <name>TipsDlg</name>
    <message>
        <source>Tip</source>
        <translation>Astuce</translation>
    </message>
    <message>
        <source>Do not show this tip again</source>
        <translation>Ne plus afficher cet aide</translation>
    </message>
    <message>
        <source>Welcome to Tessellan.</source>
        <translation>Bienvenue à Tessellan.</translation>
    </message>
    <message>
        <source>Behind is the Accounting Desktop.  From the Desktop you can easily access any option from any module by selecting it from the menu at the top of the Desktop or by clicking on the right mouse button.</source>
        <translation>En arrière-plan se trouve le bureau de comptabilité. Du bureau vous pouvez accéder à une option d&apos;un module en le sélectionnant du menu situé dans le haut de l&apos;écran ou en appuyant sur le clique droit de la souris.</translation>
    </message>
    <message>
        <source>You can add Shortcuts to your Desktop.  A Shortcut provides easy access to an option without having to go to the menu or clicking on the right mouse button.</source>
        <translation>Vous pouvez ajouter des raccourcis sur le bureau.  Un raccourci vous offre une façon simple et rapide pour accéder à une option sans avoir à utiliser les menus.</translation>
    </message>
    <message>
        <source>To create a Shortcut click on the right mouse button and choose the Shortcut option of the Popup Menu.</source>
        <translation>Pour créer un raccourci, utilisez le clique droit de la souris et choisissez l&apos;option Raccourci du menu.</translation>
    </message>
    <message>
        <source>You can alter the appearance (Background image) of your Desktop.  To do so click on the right mouse button and choose the Properties option of the Popup Menu.</source>
        <translation>Vous pouvez altérer l&apos;apparence du bureau (l&apos;image de fond).  Pour ce faire utiliser le clique droit de la souris et choisissez l&apos;option Propriétés du menu.</translation>
    </message>
    <message>
        <source>To learn more about customizing your Accounting Desktop please refer to the Introduction section of the on-line Help system.</source>
        <translation>Pour en connaître plus sur ce sujet vous pouvez vous référer à la section Introduction de l&apos;aide.</translation>
    </message>
</context>
<context>
    <name>Variants</name>
    <message>
        <source>GST/HST and QST report</source>
        <translation>Rapport TPS/TVH et TVQ</translation>
    </message>
</context>
<context>
    <name>pa_menu</name>
    <message>
        <source>About</source>
        <translation>A propos</translation>
    </message>
</context>
<context>
    <name>tb_menu</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Édition</translation>
    </message>
    <message>
        <source>About</source>
        <translation>A propos</translation>
    </message>
</context>
</TS>
