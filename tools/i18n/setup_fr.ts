<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Check</name>
    <message>
        <source>Company %1 (%2)</source>
        <translation>Compagnie %1 (%2)</translation>
    </message>
    <message>
        <source>%1: no general ledger, nothing to check.</source>
        <translation>%1 : aucun grand livre, rien à vérifier.</translation>
    </message>
    <message>
        <source>%1: the ledger&apos;s fiscal year start is not set, nothing to check.</source>
        <translation>%1 : le début de l&apos;exercice du grand livre n&apos;est pas fixé, rien à vérifier.</translation>
    </message>
    <message>
        <source>%1: every slot agrees with its posted lines.</source>
        <translation>%1 : chaque solde de période concorde avec ses lignes reportées.</translation>
    </message>
    <message>
        <source>%1: account %2, year %3, slot %4 holds %5; its posted lines add up to %6.</source>
        <translation>%1 : compte %2, exercice %3, période %4 : le solde est %5 ; ses lignes reportées totalisent %6.</translation>
    </message>
</context>
<context>
    <name>Setup</name>
    <message>
        <source>There is no installation in %1 to upgrade.</source>
        <translation>Il n&apos;y a pas d&apos;installation à mettre à niveau dans %1.</translation>
    </message>
    <message>
        <source>The installation in %1 was left unfinished; run the set-up program again before upgrading it.</source>
        <translation>L&apos;installation dans %1 est restée inachevée ; relancez le programme d&apos;installation avant de la mettre à niveau.</translation>
    </message>
    <message>
        <source>The installation is up to date.</source>
        <translation>L&apos;installation est à jour.</translation>
    </message>
    <message>
        <source>The installation is upgraded.</source>
        <translation>L&apos;installation est mise à niveau.</translation>
    </message>
    <message>
        <source>Create the first company (at the first login)</source>
        <translation>Créer la première compagnie (à la première ouverture de session)</translation>
    </message>
    <message>
        <source>No option is installed in %1.</source>
        <translation>Aucune option n&apos;est installée dans %1.</translation>
    </message>
    <message>
        <source>Options installed in %1:</source>
        <translation>Options installées dans %1 :</translation>
    </message>
    <message>
        <source>Creates a Tessellan installation: the program folder&apos;s pictures and help files, the common tables (users, companies, sessions, desktops) and one folder per company.</source>
        <translation>Crée une installation de Tessellan : les images et les fichiers d&apos;aide du dossier du programme, les tables communes (utilisateurs, compagnies, sessions, bureaux) et un dossier par compagnie.</translation>
    </message>
    <message>
        <source>Program folder (default: the installed %1, left as it is).</source>
        <translation>Dossier du programme (par défaut : %1, celui de l&apos;installation, laissé tel quel).</translation>
    </message>
    <message>
        <source>Program folder (default %1, from pgmdrive in registry.ini).</source>
        <translation>Dossier du programme (par défaut %1, d&apos;après pgmdrive dans registry.ini).</translation>
    </message>
    <message>
        <source>Data folder (default %1, from datadrive in registry.ini).</source>
        <translation>Dossier de données (par défaut %1, d&apos;après datadrive dans registry.ini).</translation>
    </message>
    <message>
        <source>Rows of session.DB (default 10).</source>
        <translation>Lignes de session.DB (10 par défaut).</translation>
    </message>
    <message>
        <source>Add a demo company with sample rows.</source>
        <translation>Ajouter une compagnie de démonstration avec des lignes d&apos;exemple.</translation>
    </message>
    <message>
        <source>Add a company with n rows per list table.</source>
        <translation>Ajouter une compagnie de n lignes par table de liste.</translation>
    </message>
    <message>
        <source>Replace an existing installation.</source>
        <translation>Remplacer une installation existante.</translation>
    </message>
    <message>
        <source>Do nothing when a finished installation exists (an unfinished one is built again).</source>
        <translation>Ne rien faire lorsqu&apos;une installation terminée existe (une installation inachevée est refaite).</translation>
    </message>
    <message>
        <source>Share the installation with the members of a group (no access for others). Without it the installation is private to you.</source>
        <translation>Partager l&apos;installation avec les membres d&apos;un groupe (aucun accès pour les autres). Sans cette option, l&apos;installation n&apos;est accessible qu&apos;à vous.</translation>
    </message>
    <message>
        <source>Only write the program folder&apos;s pictures and help files into folder.</source>
        <translation>Écrire seulement les images et les fichiers d&apos;aide du dossier du programme dans le dossier indiqué.</translation>
    </message>
    <message>
        <source>Copy the installation of the data folder, with its company folders, to another data folder (on disk or on a database server), then check every table&apos;s rows and checksum.</source>
        <translation>Copier l&apos;installation du dossier de données, avec ses dossiers de compagnie, dans un autre dossier de données (sur disque ou sur un serveur de bases de données), puis vérifier les lignes et la somme de contrôle de chaque table.</translation>
    </message>
    <message>
        <source>--sessions needs a whole number</source>
        <translation>--sessions demande un nombre entier</translation>
    </message>
    <message>
        <source>--size needs a whole number</source>
        <translation>--size demande un nombre entier</translation>
    </message>
    <message>
        <source>An installation already exists; nothing to do.</source>
        <translation>Une installation existe déjà ; rien à faire.</translation>
    </message>
    <message>
        <source>The installation is copied and checked.</source>
        <translation>L&apos;installation est copiée et vérifiée.</translation>
    </message>
    <message>
        <source>The installation in %1 was left unfinished by an interrupted set-up; building it again.</source>
        <translation>L&apos;installation dans %1 est restée inachevée après une installation interrompue ; elle est refaite.</translation>
    </message>
    <message>
        <source>Program folder (installed): %1</source>
        <translation>Dossier du programme (installé) : %1</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Créés :</translation>
    </message>
    <message>
        <source>The first start of tessellan asks you to choose your personal password.</source>
        <translation>Au premier démarrage, tessellan vous demande de choisir votre mot de passe personnel.</translation>
    </message>
    <message>
        <source>There is no group named %1</source>
        <translation>Il n&apos;existe aucun groupe nommé %1</translation>
    </message>
    <message>
        <source>Cannot create the folder %1: %2</source>
        <translation>Impossible de créer le dossier %1 : %2</translation>
    </message>
    <message>
        <source>Cannot give %1 to the group %2: %3</source>
        <translation>Impossible de donner %1 au groupe %2 : %3</translation>
    </message>
    <message>
        <source>Cannot set the permissions of %1: %2</source>
        <translation>Impossible de fixer les permissions de %1 : %2</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>Impossible de créer %1</translation>
    </message>
    <message>
        <source>The sample names are missing from the program</source>
        <translation>Les noms d&apos;exemple manquent au programme</translation>
    </message>
    <message>
        <source>Cannot write %1</source>
        <translation>Impossible d&apos;écrire %1</translation>
    </message>
    <message>
        <source>An installation already exists in %1; use --force to replace it.</source>
        <translation>Une installation existe déjà dans %1 ; utilisez --force pour la remplacer.</translation>
    </message>
    <message>
        <source>session.DB needs at least one row</source>
        <translation>session.DB demande au moins une ligne</translation>
    </message>
    <message>
        <source>The company folder %1 already holds tables (%2); use --force to replace them.</source>
        <translation>Le dossier de compagnie %1 contient déjà des tables (%2) ; utilisez --force pour les remplacer.</translation>
    </message>
    <message>
        <source>The program folder %1 lies on a database server, but its pictures and help files must be on disk. Give the program a folder on disk in registry.ini, for example pgmdrive=c: in [tsdesk] for c:\tsdesk\bin, which the set-up program then uses too, or give the set-up program --program-folder.</source>
        <translation>Le dossier du programme %1 se trouve sur un serveur de bases de données, mais ses images et ses fichiers d&apos;aide doivent être sur disque. Donnez au programme un dossier sur disque dans registry.ini, par exemple pgmdrive=c: dans [tsdesk] pour c:\tsdesk\bin, que le programme d&apos;installation utilise alors aussi, ou donnez au programme d&apos;installation --program-folder.</translation>
    </message>
    <message>
        <source>Cannot write in the folder %1</source>
        <translation>Impossible d&apos;écrire dans le dossier %1</translation>
    </message>
    <message>
        <source>Cannot finish the installation in %1</source>
        <translation>Impossible de terminer l&apos;installation dans %1</translation>
    </message>
    <message>
        <source>There is no finished installation in %1 to copy.</source>
        <translation>Il n&apos;y a aucune installation terminée à copier dans %1.</translation>
    </message>
    <message>
        <source>The data folder %1 already holds an installation; copy into an empty one.</source>
        <translation>Le dossier de données %1 contient déjà une installation ; copiez dans un dossier vide.</translation>
    </message>
    <message>
        <source>The folder %1 holds table files the copy does not know (%2); nothing was copied.</source>
        <translation>Le dossier %1 contient des fichiers de table que la copie ne connaît pas (%2) ; rien n&apos;a été copié.</translation>
    </message>
    <message>
        <source>The company folder %1 already holds tables; nothing was copied.</source>
        <translation>Le dossier de compagnie %1 contient déjà des tables ; rien n&apos;a été copié.</translation>
    </message>
    <message>
        <source>The copy of %1 differs from its source (%2 rows, %3 copied); nothing of the copy was kept in %4.</source>
        <translation>La copie de %1 diffère de sa source (%2 lignes, %3 copiées) ; rien de la copie n&apos;a été gardé dans %4.</translation>
    </message>
    <message>
        <source>%1: %2 rows, checksum %3</source>
        <translation>%1 : %2 lignes, somme de contrôle %3</translation>
    </message>
    <message>
        <source>Cannot finish the copy in %1</source>
        <translation>Impossible de terminer la copie dans %1</translation>
    </message>
    <message>
        <source>Create the installation from the Paradox table files of an old data folder and its company folders. Exit status 3: imported, but something was left out (the report says what).</source>
        <translation>Créer l&apos;installation à partir des fichiers de table Paradox d&apos;un ancien dossier de données et de ses dossiers de compagnie. Code de sortie 3 : importée, mais quelque chose a été laissé de côté (le rapport dit quoi).</translation>
    </message>
    <message>
        <source>The import into %1 was left unfinished; importing again from %2.</source>
        <translation>L&apos;importation dans %1 est restée inachevée; nouvelle importation à partir de %2.</translation>
    </message>
    <message>
        <source>its manifest has a line this program cannot read: %1</source>
        <translation>son manifeste a une ligne que ce programme ne sait pas lire : %1</translation>
    </message>
    <message>
        <source>its manifest does not say which program wrote it</source>
        <translation>son manifeste ne dit pas quel programme l&apos;a écrit</translation>
    </message>
    <message>
        <source>Cannot read %1</source>
        <translation>Impossible de lire %1</translation>
    </message>
    <message>
        <source>Cannot write the archive: %1</source>
        <translation>Impossible d&apos;écrire l&apos;archive : %1</translation>
    </message>
    <message>
        <source>Cannot read the archive %1: %2</source>
        <translation>Impossible de lire l&apos;archive %1 : %2</translation>
    </message>
    <message>
        <source>it ends before its end (it was cut short)</source>
        <translation>elle s&apos;arrête avant sa fin (elle a été tronquée)</translation>
    </message>
    <message>
        <source>it goes on after its checksum</source>
        <translation>elle continue après sa somme de contrôle</translation>
    </message>
    <message>
        <source>a member&apos;s header is damaged</source>
        <translation>l&apos;en-tête d&apos;un de ses membres est endommagé</translation>
    </message>
    <message>
        <source>it holds a member this program does not know: %1</source>
        <translation>elle contient un membre que ce programme ne connaît pas : %1</translation>
    </message>
    <message>
        <source>its checksum is missing</source>
        <translation>sa somme de contrôle manque</translation>
    </message>
    <message>
        <source>its checksum does not match its contents (it was changed or damaged)</source>
        <translation>sa somme de contrôle ne correspond pas à son contenu (elle a été modifiée ou endommagée)</translation>
    </message>
    <message>
        <source>its manifest is missing</source>
        <translation>son manifeste manque</translation>
    </message>
    <message>
        <source>the file %1 is missing from it</source>
        <translation>le fichier %1 y manque</translation>
    </message>
    <message>
        <source>the checksum of %1 does not match</source>
        <translation>la somme de contrôle de %1 ne correspond pas</translation>
    </message>
    <message>
        <source>the table %1 is missing from it</source>
        <translation>la table %1 y manque</translation>
    </message>
    <message>
        <source>the file %1 is missing from it or damaged</source>
        <translation>le fichier %1 y manque ou est endommagé</translation>
    </message>
    <message>
        <source>The table %1 of the archive was written by a newer program; nothing was restored.</source>
        <translation>La table %1 de l&apos;archive a été écrite par un programme plus récent ; rien n&apos;a été restauré.</translation>
    </message>
    <message>
        <source>Cannot create a working folder in %1</source>
        <translation>Impossible de créer un dossier de travail dans %1</translation>
    </message>
    <message>
        <source>There is no finished installation in %1 to back up.</source>
        <translation>Il n&apos;y a pas d&apos;installation terminée dans %1 à sauvegarder.</translation>
    </message>
    <message>
        <source>The folder %1 holds table files the backup does not know (%2); nothing was written.</source>
        <translation>Le dossier %1 contient des fichiers de table que la sauvegarde ne connaît pas (%2) ; rien n&apos;a été écrit.</translation>
    </message>
    <message>
        <source>Cannot write the archive %1: %2</source>
        <translation>Impossible d&apos;écrire l&apos;archive %1 : %2</translation>
    </message>
    <message>
        <source>Cannot move %1 aside to %2</source>
        <translation>Impossible de mettre %1 de côté dans %2</translation>
    </message>
    <message>
        <source>%1 was moved aside to %2</source>
        <translation>%1 a été mis de côté dans %2</translation>
    </message>
    <message>
        <source>The archive %1 is refused: %2; nothing was restored.</source>
        <translation>L&apos;archive %1 est refusée : %2 ; rien n&apos;a été restauré.</translation>
    </message>
    <message>
        <source>The archive %1 was written by a newer program (%2); nothing was restored.</source>
        <translation>L&apos;archive %1 a été écrite par un programme plus récent (%2) ; rien n&apos;a été restauré.</translation>
    </message>
    <message>
        <source>The archive %1 is refused: the rows of %2 do not match its manifest; nothing was restored.</source>
        <translation>L&apos;archive %1 est refusée : les lignes de %2 ne correspondent pas à son manifeste ; rien n&apos;a été restauré.</translation>
    </message>
    <message>
        <source>The data folder %1 already holds an installation; restore into an empty one, or use --force to move it aside.</source>
        <translation>Le dossier de données %1 contient déjà une installation ; restaurez dans un dossier vide, ou utilisez --force pour la mettre de côté.</translation>
    </message>
    <message>
        <source>The installation in %1 lies on a database server and cannot be moved aside; restore into an empty schema.</source>
        <translation>L&apos;installation de %1 se trouve sur un serveur de bases de données et ne peut pas être mise de côté ; restaurez dans un schéma vide.</translation>
    </message>
    <message>
        <source>The restored %1 differs from the archive (%2 rows, %3 restored).</source>
        <translation>%1 restauré diffère de l&apos;archive (%2 lignes, %3 restaurées).</translation>
    </message>
    <message>
        <source>The settings were restored to %1</source>
        <translation>Les réglages ont été restaurés dans %1</translation>
    </message>
    <message>
        <source>Write the installation of the data folder, with its company folders and the settings, into one archive file (a tar of SQLite files and a manifest), while the program may be running.</source>
        <translation>Écrire l&apos;installation du dossier de données, avec ses dossiers de compagnie et les réglages, dans un seul fichier d&apos;archive (un tar de fichiers SQLite et un manifeste), même pendant que le programme tourne.</translation>
    </message>
    <message>
        <source>Check an archive written by --backup, then restore it into the data folder, which must be empty (with --force an installation there is moved aside to a dated folder first), and check every table&apos;s rows and checksum.</source>
        <translation>Vérifier une archive écrite par --backup, puis la restaurer dans le dossier de données, qui doit être vide (avec --force, une installation qui s&apos;y trouve est d&apos;abord mise de côté dans un dossier daté), et vérifier les lignes et la somme de contrôle de chaque table.</translation>
    </message>
    <message>
        <source>The installation is backed up to %1.</source>
        <translation>L&apos;installation est sauvegardée dans %1.</translation>
    </message>
    <message>
        <source>The installation is restored and checked.</source>
        <translation>L&apos;installation est restaurée et vérifiée.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation>Impossible de créer le dossier %1</translation>
    </message>
    <message>
        <source>Compare every account&apos;s period slots with the sum of its posted lines, in every company of the data folder, and print any difference. Exit status 4: a difference was found.</source>
        <translation>Compare les soldes de période de chaque compte à la somme de ses lignes reportées, dans chaque compagnie du dossier de données, et affiche toute différence. Code de sortie 4 : une différence a été trouvée.</translation>
    </message>
    <message>
        <source>The books agree with their posted lines.</source>
        <translation>Les livres concordent avec leurs lignes reportées.</translation>
    </message>
    <message>
        <source>One slot differs from its posted lines.</source>
        <translation>Un solde de période diffère de ses lignes reportées.</translation>
    </message>
    <message>
        <source>%1 slots differ from their posted lines.</source>
        <translation>%1 soldes de période diffèrent de leurs lignes reportées.</translation>
    </message>
    <message>
        <source>Bring the tables of the data folder and its company folders to this program&apos;s versions, each folder in one transaction (on disk after a copy of it to a dated folder beside it), then post opening entries that explain the balances each company&apos;s books hold without posted lines. Exit status 4: a company&apos;s balances do not balance, so nothing was posted for it (the report names where).</source>
        <translation>Amener les tables du dossier de données et de ses dossiers de compagnie aux versions de ce programme, chaque dossier en une transaction (sur disque après une copie de celui-ci dans un dossier daté à côté), puis reporter les écritures d&apos;ouverture qui expliquent les soldes que les livres de chaque compagnie tiennent sans lignes reportées. Code de sortie 4 : les soldes d&apos;une compagnie ne s&apos;équilibrent pas, et rien n&apos;a été reporté pour elle (le rapport dit où).</translation>
    </message>
</context>
</TS>
