<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Table</name>
    <message>
        <source>short integer</source>
        <translation>entier court</translation>
    </message>
    <message>
        <source>integer</source>
        <translation>entier</translation>
    </message>
    <message>
        <source>value</source>
        <translation>valeur</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value.</source>
        <translation>&apos;%1&apos; n&apos;est pas une valeur entière valide.</translation>
    </message>
    <message>
        <source>Value %1 is out of range for %2 field &apos;%3&apos; (%4 to %5).</source>
        <translation>La valeur %1 est hors limites pour le champ %2 &apos;%3&apos; (%4 à %5).</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid floating point value.</source>
        <translation>&apos;%1&apos; n&apos;est pas une valeur décimale valide.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid boolean value.</source>
        <translation>&apos;%1&apos; n&apos;est pas une valeur logique valide.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid date.</source>
        <translation>&apos;%1&apos; n&apos;est pas une date valide.</translation>
    </message>
    <message>
        <source>A field has no name.</source>
        <translation>Un champ n&apos;a pas de nom.</translation>
    </message>
    <message>
        <source>Duplicate field name &apos;%1&apos;.</source>
        <translation>Nom de champ en double &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Text field &apos;%1&apos; has no size.</source>
        <translation>Le champ texte &apos;%1&apos; n&apos;a pas de taille.</translation>
    </message>
    <message>
        <source>Bytes field &apos;%1&apos; has no size.</source>
        <translation>Le champ d&apos;octets &apos;%1&apos; n&apos;a pas de taille.</translation>
    </message>
    <message>
        <source>The table has no fields.</source>
        <translation>La table n&apos;a aucun champ.</translation>
    </message>
    <message>
        <source>Index &apos;%1&apos; has no fields.</source>
        <translation>L&apos;index &apos;%1&apos; n&apos;a aucun champ.</translation>
    </message>
    <message>
        <source>Index &apos;%1&apos; names the unknown field &apos;%2&apos;.</source>
        <translation>L&apos;index &apos;%1&apos; nomme le champ inconnu &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>The table has more than one primary index.</source>
        <translation>La table a plus d&apos;un index primaire.</translation>
    </message>
    <message>
        <source>Cannot perform this operation on a closed table.</source>
        <translation>Impossible d&apos;effectuer cette opération sur une table fermée.</translation>
    </message>
    <message>
        <source>Cannot perform this operation on an open table.</source>
        <translation>Impossible d&apos;effectuer cette opération sur une table ouverte.</translation>
    </message>
    <message>
        <source>Cannot modify a table opened read-only.</source>
        <translation>Impossible de modifier une table ouverte en lecture seule.</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; can only be set while fields are calculated.</source>
        <translation>Le champ &apos;%1&apos; ne peut être modifié que pendant le calcul des champs.</translation>
    </message>
    <message>
        <source>The table is not in edit or insert mode.</source>
        <translation>La table n&apos;est pas en mode modification ou insertion.</translation>
    </message>
    <message>
        <source>Master field &apos;%1&apos; not found in &apos;%2&apos;.</source>
        <translation>Champ maître &apos;%1&apos; introuvable dans &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>findKey was given %1 values for an index of %2 fields.</source>
        <translation>findKey a reçu %1 valeurs pour un index de %2 champs.</translation>
    </message>
    <message>
        <source>findNearest was given %1 values for an index of %2 fields.</source>
        <translation>findNearest a reçu %1 valeurs pour un index de %2 champs.</translation>
    </message>
    <message>
        <source>Cannot locate on calculated field &apos;%1&apos;.</source>
        <translation>Impossible de rechercher sur le champ calculé &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Record locked by another user.</source>
        <translation>Enregistrement verrouillé par un autre utilisateur.</translation>
    </message>
    <message>
        <source>The commit file %1 of the folder is damaged. It holds no data: delete it, and it is made again.</source>
        <translation>Le fichier de validation %1 du dossier est endommagé. Il ne contient aucune donnée : supprimez-le, et il sera recréé.</translation>
    </message>
    <message>
        <source>Record: %1</source>
        <translation>Enregistrement : %1</translation>
    </message>
    <message>
        <source>Held by: %1</source>
        <translation>Détenu par : %1</translation>
    </message>
    <message>
        <source>%1 on %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>The record has been deleted by another user.</source>
        <translation>L&apos;enregistrement a été supprimé par un autre utilisateur.</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; must have a value.</source>
        <translation>Le champ &apos;%1&apos; doit avoir une valeur.</translation>
    </message>
    <message>
        <source>Cannot delete from an empty table.</source>
        <translation>Impossible de supprimer dans une table vide.</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; not found.</source>
        <translation>Champ &apos;%1&apos; introuvable.</translation>
    </message>
    <message>
        <source>The master fields &apos;%1&apos; do not match the detail fields &apos;%2&apos;.</source>
        <translation>Les champs maîtres &apos;%1&apos; ne correspondent pas aux champs de détail &apos;%2&apos;.</translation>
    </message>
    <message>
        <source>No table file name is set for &apos;%1&apos;.</source>
        <translation>Aucun nom de fichier de table n&apos;est défini pour &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; has the wrong type in the table file (%2, expected %3).</source>
        <translation>Le champ &apos;%1&apos; n&apos;a pas le bon type dans le fichier de table (%2, %3 attendu).</translation>
    </message>
    <message>
        <source>Database &apos;%1&apos; has no path parameter.</source>
        <translation>La base de données &apos;%1&apos; n&apos;a pas de paramètre path.</translation>
    </message>
    <message>
        <source>Database &apos;%1&apos; is not connected.</source>
        <translation>La base de données &apos;%1&apos; n&apos;est pas connectée.</translation>
    </message>
    <message>
        <source>A transaction is already active on database &apos;%1&apos;.</source>
        <translation>Une transaction est déjà active sur la base de données &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>No transaction is active on database &apos;%1&apos;.</source>
        <translation>Aucune transaction n&apos;est active sur la base de données &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Field index %1 out of range.</source>
        <translation>Indice de champ %1 hors limites.</translation>
    </message>
    <message>
        <source>No table file name is given.</source>
        <translation>Aucun nom de fichier de table n&apos;est donné.</translation>
    </message>
    <message>
        <source>Table: %1</source>
        <translation>Table : %1</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written: the lock file %2 cannot be created (%3).</source>
        <translation>Le dossier de données %1 n&apos;est pas accessible en écriture : le fichier de verrouillage %2 ne peut pas être créé (%3).</translation>
    </message>
    <message>
        <source>Cannot open the lock file %1 (%2).</source>
        <translation>Impossible d&apos;ouvrir le fichier de verrouillage %1 (%2).</translation>
    </message>
    <message>
        <source>Cannot lock a record (%1).</source>
        <translation>Impossible de verrouiller un enregistrement (%1).</translation>
    </message>
    <message>
        <source>The table file is in use by another program; try again.</source>
        <translation>Le fichier de table est utilisé par un autre programme ; réessayez.</translation>
    </message>
    <message>
        <source>The table file is read-only.</source>
        <translation>Le fichier de table est en lecture seule.</translation>
    </message>
    <message>
        <source>Key violation.</source>
        <translation>Violation de clé.</translation>
    </message>
    <message>
        <source>The row breaks a rule of the table file (%1).</source>
        <translation>La ligne enfreint une règle du fichier de table (%1).</translation>
    </message>
    <message>
        <source>The table file is damaged or is not a table file.</source>
        <translation>Le fichier de table est endommagé ou n&apos;est pas un fichier de table.</translation>
    </message>
    <message>
        <source>Cannot open the table file.</source>
        <translation>Impossible d&apos;ouvrir le fichier de table.</translation>
    </message>
    <message>
        <source>The disk is full.</source>
        <translation>Le disque est plein.</translation>
    </message>
    <message>
        <source>Cannot read or write the table file.</source>
        <translation>Impossible de lire ou d&apos;écrire le fichier de table.</translation>
    </message>
    <message>
        <source>Access to the table file is denied.</source>
        <translation>L&apos;accès au fichier de table est refusé.</translation>
    </message>
    <message>
        <source>Table engine error: %1.</source>
        <translation>Erreur du moteur de tables : %1.</translation>
    </message>
    <message>
        <source>Too many table files are open in one folder (at most %1).</source>
        <translation>Trop de fichiers de table sont ouverts dans un même dossier (au plus %1).</translation>
    </message>
    <message>
        <source>The table file holds no table named &apos;%1&apos;.</source>
        <translation>Le fichier de table ne contient aucune table nommée &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Index &apos;%1&apos; not found.</source>
        <translation>Index &apos;%1&apos; introuvable.</translation>
    </message>
    <message>
        <source>Index &apos;%1&apos; is built on an expression.</source>
        <translation>L&apos;index &apos;%1&apos; est construit sur une expression.</translation>
    </message>
    <message>
        <source>The table file does not exist.</source>
        <translation>Le fichier de table n&apos;existe pas.</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Le dossier %1 n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Database: %1</source>
        <translation>Base de données : %1</translation>
    </message>
    <message>
        <source>The table file already exists or cannot be created.</source>
        <translation>Le fichier de table existe déjà ou ne peut pas être créé.</translation>
    </message>
    <message>
        <source>The data folder %1 cannot be written.</source>
        <translation>Le dossier de données %1 n&apos;est pas accessible en écriture.</translation>
    </message>
    <message>
        <source>Cannot connect to the database server (%1).</source>
        <translation>Impossible de se connecter au serveur de bases de données (%1).</translation>
    </message>
    <message>
        <source>Folder: %1</source>
        <translation>Dossier : %1</translation>
    </message>
    <message>
        <source>The PostgreSQL backend cannot be loaded (%1).</source>
        <translation>Le module d&apos;accès à PostgreSQL ne peut pas être chargé (%1).</translation>
    </message>
    <message>
        <source>Library: %1</source>
        <translation>Bibliothèque : %1</translation>
    </message>
    <message>
        <source>Field &apos;%1&apos; is calculated and cannot be read in bulk.</source>
        <translation>Le champ &apos;%1&apos; est calculé et ne peut être lu en bloc.</translation>
    </message>
    <message>
        <source>The storage of table %1 cannot add the field %2.</source>
        <translation>Le stockage de la table %1 ne peut pas ajouter le champ %2.</translation>
    </message>
    <message>
        <source>The table file cannot be removed.</source>
        <translation>Le fichier de table ne peut pas être supprimé.</translation>
    </message>
    <message>
        <source>The table files of the folder cannot be listed.</source>
        <translation>Les fichiers de table du dossier ne peuvent pas être énumérés.</translation>
    </message>
    <message>
        <source>the server ended the session</source>
        <translation>le serveur a mis fin à la session</translation>
    </message>
    <message>
        <source>the server is starting up or shutting down</source>
        <translation>le serveur est en cours de démarrage ou d&apos;arrêt</translation>
    </message>
    <message>
        <source>the server refused the user name or password</source>
        <translation>le serveur a refusé le nom d&apos;utilisateur ou le mot de passe</translation>
    </message>
    <message>
        <source>the database does not exist on the server</source>
        <translation>la base de données n&apos;existe pas sur le serveur</translation>
    </message>
    <message>
        <source>the server accepts no more connections</source>
        <translation>le serveur n&apos;accepte plus de connexions</translation>
    </message>
    <message>
        <source>the server did not answer in time</source>
        <translation>le serveur n&apos;a pas répondu à temps</translation>
    </message>
    <message>
        <source>the server&apos;s name is unknown</source>
        <translation>le nom du serveur est inconnu</translation>
    </message>
    <message>
        <source>the server does not answer; it may be stopped</source>
        <translation>le serveur ne répond pas ; il est peut-être arrêté</translation>
    </message>
    <message>
        <source>the connection to the server was cut</source>
        <translation>la connexion au serveur a été coupée</translation>
    </message>
    <message>
        <source>Cannot connect to the database server.</source>
        <translation>Impossible de se connecter au serveur de bases de données.</translation>
    </message>
    <message>
        <source>The connection to the database server was lost; the transaction in progress was rolled back.</source>
        <translation>La connexion au serveur de bases de données a été perdue ; la transaction en cours a été annulée.</translation>
    </message>
    <message>
        <source>The connection to the database server was lost; whether the change was written cannot be told.</source>
        <translation>La connexion au serveur de bases de données a été perdue ; impossible de savoir si la modification a été enregistrée.</translation>
    </message>
    <message>
        <source>The connection to the database server was lost during the commit; the transaction was not committed.</source>
        <translation>La connexion au serveur de bases de données a été perdue pendant la validation ; la transaction n&apos;a pas été validée.</translation>
    </message>
    <message>
        <source>The connection to the database server was lost during the commit; whether the transaction was committed cannot be told.</source>
        <translation>La connexion au serveur de bases de données a été perdue pendant la validation ; impossible de savoir si la transaction a été validée.</translation>
    </message>
    <message>
        <source>Another user locked the record while the connection to the database server was lost.</source>
        <translation>Un autre utilisateur a verrouillé l&apos;enregistrement pendant que la connexion au serveur de bases de données était perdue.</translation>
    </message>
    <message>
        <source>The storage of %1 cannot copy its tables into files.</source>
        <translation>Le stockage de %1 ne peut pas copier ses tables dans des fichiers.</translation>
    </message>
</context>
</TS>
